// The windows that are laid out by a table stand as their tables say, and a
// row added to a table moves the rows below it and nothing above.
#include <QLabel>
#include <QtTest>
#include <functional>

#include "tests/engine/engine_objects.h"
#include "tests/ui/engine_parameters.h"
#include "tests/ui/verify_call.h"
#include "ui/game.h"
#include "ui/game_result.h"
#include "ui/layout_table.h"
#include "ui/start_game.h"
#include "ui/twips.h"

using lexor::layout_table;

namespace {

QString control_names(const std::vector<QString>& names) {
  QStringList list;
  for (const QString& name : names) list << name;
  return list.join(QLatin1Char(' '));
}

}  // namespace

class layout_table_test : public QObject {
  Q_OBJECT

  // Every control of the table stands in the area at its place (a label
  // may have grown into free room around it, text_fit.h), inside the area;
  // and every named control of the area is one of the table's.
  static void stands_as_its_table_says(QWidget* area, const layout_table& layout) {
    QCOMPARE(area->size(), layout.size());
    const std::vector<QString> names = layout.controls();
    for (const QString& name : names) {
      auto* control = area->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
      QVERIFY2(control, qPrintable(name));
      const QRect place = layout.place(name);
      const QRect there = control->geometry();
      QVERIFY2(!place.isEmpty() || name == QLatin1String("Line1"), qPrintable(name));
      QVERIFY2(there.x() == place.x() && there.width() >= place.width() && there.contains(place.topLeft()) &&
                   there.bottom() >= place.bottom(),
               qPrintable(name));
      QVERIFY2(area->rect().contains(there), qPrintable(name));
    }
    for (const QWidget* control : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_"))) continue;
      QVERIFY2(std::find(names.begin(), names.end(), control->objectName()) != names.end(),
               qPrintable(control->objectName() + QStringLiteral(" is not in ") + control_names(names)));
    }
  }

 private slots:
  void every_window_stands_as_its_table_says() {
    lexor::testing::engine_objects objects;
    {
      lexor::Game w(objects.state);
      VERIFY_CALL(stands_as_its_table_says(w.centralWidget(), lexor::game_layout()));
      // With the hint line the rows below it move down, and back again without it.
      const lexor::fitting_hint hint{12, {}, std::nullopt};
      w.show_hint(&hint);
      VERIFY_CALL(stands_as_its_table_says(w.centralWidget(), lexor::game_layout_with_hint()));
      w.show_hint(nullptr);
      VERIFY_CALL(stands_as_its_table_says(w.centralWidget(), lexor::game_layout()));
    }
    {
      lexor::testing::engine_parameters owner(objects);
      lexor::start_game w(owner);
      VERIFY_CALL(stands_as_its_table_says(&w, lexor::start_game_layout()));
    }
    {
      lexor::game_result w;
      VERIFY_CALL(stands_as_its_table_says(w.findChild<QWidget*>(QStringLiteral("client_area")),
                                           lexor::game_result_layout()));
    }
  }

  // A row put between two rows moves every control below it by its height,
  // leaves those above where they were, and makes the window as much higher.
  void a_row_added_moves_the_rows_below_by_its_height() {
    const auto table = [](bool with_new_row) {
      std::vector<lexor::layout_row> rows = {
          {QStringLiteral("top"), 600, {{QStringLiteral("first"), 120, 0, 1000, 375}}},
          {QStringLiteral("middle"),
           480,
           {{QStringLiteral("caption"), 120, 60, 900, 255}, {QStringLiteral("field"), 1200, 0, 900, 375}}},
          {QStringLiteral("bottom"), 510, {{QStringLiteral("button"), 600, 0, 975, 375}}},
      };
      if (with_new_row)
        rows.insert(rows.begin() + 1,
                    {QStringLiteral("new"), 360, {{QStringLiteral("added"), 120, 30, 1500, 255}}});
      return layout_table(2400, rows);
    };
    const layout_table before = table(false);
    const layout_table after = table(true);
    QCOMPARE(before.size_in_twips(), QSize(2400, 1590));
    QCOMPARE(after.size_in_twips(), QSize(2400, 1590 + 360));
    QCOMPARE(after.size(), lexor::twips_size(2400, 1590 + 360));
    QCOMPARE(before.place_in_twips(QStringLiteral("caption")), QRect(120, 660, 900, 255));
    QCOMPARE(after.place_in_twips(QStringLiteral("added")), QRect(120, 630, 1500, 255));
    QCOMPARE(after.place_in_twips(QStringLiteral("first")), before.place_in_twips(QStringLiteral("first")));
    for (const char* name : {"caption", "field", "button"}) {
      const QString control = QString::fromLatin1(name);
      QCOMPARE(after.place_in_twips(control), before.place_in_twips(control).translated(0, 360));
      const QRect t = after.place_in_twips(control);
      QCOMPARE(after.place(control), lexor::twips_rect(t.x(), t.y(), t.width(), t.height()));
    }
    QCOMPARE(after.row_top(QStringLiteral("bottom")), before.row_top(QStringLiteral("bottom")) + 360);
    QCOMPARE(after.row_top(QStringLiteral("nowhere")), -1);
    QCOMPARE(control_names(after.controls()), QStringLiteral("first added caption field button"));
  }
};

QTEST_MAIN(layout_table_test)
#include "layout_table_test.moc"
