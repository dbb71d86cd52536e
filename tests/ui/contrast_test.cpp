// What the grey marks' rule gives the other faint things of the windows: in
// a light and in dark palettes the reply check's hint, the option buttons'
// circles, the check box and the statistics window's charts stand out from
// their ground as the grey letters do.
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include "tests/engine/engine_objects.h"
#include "tests/ui/engine_parameters.h"
#include "ui/chart.h"
#include "ui/game_result.h"
#include "ui/start_game.h"
#include "ui/system_colours.h"

using lexor::contrast_ratio;

namespace {

QPalette from_colours(const std::initializer_list<std::pair<QPalette::ColorRole, QColor>>& colours) {
  QPalette palette = QApplication::palette();
  for (const auto& [role, colour] : colours) palette.setColor(role, colour);
  return palette;
}

// A light palette, a dark scheme of the desktop's settings tool (qt6ct's
// "darker") with its half-white hint and deep blue highlight, and a dark palette that keeps the
// toolkit's hint colour, half-black, as a program that sets only its main
// colours does.
QList<QPalette> palettes() {
  static const QPalette light = QApplication::palette();
  return {light,
          from_colours({{QPalette::Window, QColor(0x22, 0x20, 0x20)},
                        {QPalette::WindowText, Qt::white},
                        {QPalette::Base, QColor(0x3d, 0x3d, 0x3d)},
                        {QPalette::Text, Qt::white},
                        {QPalette::Button, QColor(0x42, 0x42, 0x45)},
                        {QPalette::ButtonText, Qt::white},
                        {QPalette::Highlight, QColor(0x12, 0x60, 0x8a)},
                        {QPalette::PlaceholderText, QColor(255, 255, 255, 128)}}),
          from_colours({{QPalette::Window, QColor(53, 53, 53)},
                        {QPalette::WindowText, QColor(230, 230, 230)},
                        {QPalette::Base, QColor(35, 35, 35)},
                        {QPalette::Text, QColor(230, 230, 230)},
                        {QPalette::Button, QColor(53, 53, 53)},
                        {QPalette::ButtonText, QColor(230, 230, 230)},
                        {QPalette::PlaceholderText, QColor(0, 0, 0, 128)}})};
}

// The highest contrast to `ground` of any pixel in the picture.
double most_contrast(const QImage& picture, const QColor& ground) {
  double most = 1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      most = std::max(most, contrast_ratio(picture.pixelColor(x, y), ground));
  return most;
}

}  // namespace

class contrast_test : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { QApplication::setPalette(palettes().constFirst()); }

  // The hint of the empty check box, as set and as drawn.
  void the_reply_checks_hint_stands_out_from_its_box() {
    for (const QPalette& colours : palettes()) {
      QApplication::setPalette(colours);
      lexor::game_result dialog;
      auto* box = dialog.findChild<QPlainTextEdit*>(QStringLiteral("txt_check"));
      const QColor ground = box->palette().color(QPalette::Base);
      const QColor hint = box->palette().color(QPalette::PlaceholderText);
      const QString says = hint.name(QColor::HexArgb) + QStringLiteral(" on ") + ground.name();
      QVERIFY2(contrast_ratio(hint, ground) >= 3.5, qPrintable(says));
      // Still a hint: nearer the ground than the text is.
      QVERIFY2(contrast_ratio(hint, ground) < contrast_ratio(box->palette().color(QPalette::Text), ground),
               qPrintable(says));
      QVERIFY(box->toPlainText().isEmpty() && !box->placeholderText().isEmpty());
      const QImage drawn = box->viewport()->grab().toImage();
      QVERIFY2(most_contrast(drawn, ground) >= 3.5, qPrintable(says));
    }
  }

  // Each option button's circle and the check box's box, on and off, are
  // drawn with an edge that stands out from the window.
  void the_option_circles_and_the_check_box_stand_out_from_the_window() {
    for (const QPalette& colours : palettes()) {
      QApplication::setPalette(colours);
      lexor::testing::engine_objects objects;
      lexor::testing::engine_parameters owner(objects);
      lexor::start_game dialog(owner);
      auto* on = dialog.findChild<QRadioButton*>(QStringLiteral("opt_player_starts"));
      auto* off = dialog.findChild<QRadioButton*>(QStringLiteral("opt_computer_starts"));
      on->setChecked(true);
      const QColor window = dialog.palette().color(QPalette::Window);
      for (QRadioButton* option : {on, off}) {
        const double most = most_contrast(option->grab().toImage(), window);
        QVERIFY2(most >= 3, qPrintable(option->objectName() + QStringLiteral(" on ") + window.name() +
                                       QStringLiteral(": %1").arg(most)));
      }
      auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("chk_dictionary_words"));
      QVERIFY(check);
      for (const bool checked : {false, true}) {
        check->setChecked(checked);
        // The box alone, not its caption.
        QStyleOptionButton box;
        box.initFrom(check);
        const QRect indicator = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, check);
        const double most = most_contrast(check->grab(indicator).toImage(), window);
        QVERIFY2(most >= 3, qPrintable(QStringLiteral("the check box on ") + window.name() +
                                       QStringLiteral(": %1").arg(most)));
      }
    }
  }

  // A chart's bar (the line is drawn in the same colour) on the chart's
  // ground, the text box colour: the dark scheme's highlight alone stood at
  // 1.6:1 there.
  void the_charts_marks_stand_out_from_their_ground() {
    for (const QPalette& colours : palettes()) {
      QApplication::setPalette(colours);
      lexor::chart bars(lexor::chart::kind::bars, QStringLiteral("столбцы"));
      lexor::chart_series series;
      series.values = {3};
      series.label = [](std::size_t) { return QStringLiteral("5"); };
      series.spoken = [](std::size_t) { return QStringLiteral("5 вопросов: 3 игры"); };
      bars.set_series(std::move(series));
      bars.resize(240, 160);
      const QImage drawn = bars.grab().toImage();
      // One value at the top of the scale: its bar fills the middle of the plot.
      const QColor bar = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
      const QColor ground = bars.palette().color(QPalette::Base);
      QCOMPARE(bar, lexor::mark_on_box(bars.palette()));
      const QString says = bar.name() + QStringLiteral(" on ") + ground.name();
      QVERIFY2(contrast_ratio(bar, ground) >= 3.5, qPrintable(says));
      // A highlight that stands out already is kept.
      const QColor highlight = colours.color(QPalette::Highlight);
      if (contrast_ratio(highlight, ground) >= 3.5) QCOMPARE(bar, highlight);
    }
  }
};

QTEST_MAIN(contrast_test)
#include "contrast_test.moc"
