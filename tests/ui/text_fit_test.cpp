// Captions that fit their places, with whatever faces the system has. CTest
// runs this program once per family of faces, each alone (FONTCONFIG_FILE),
// and names in LEXOR_TEST_SANS and LEXOR_TEST_MONO the faces that must stand
// in for "Arial" and "Courier New", and in LEXOR_TEST_METRIC whether they
// have those faces' widths.
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QtTest>
#include <functional>
#include <memory>

#include "engine/gamesubs.h"
#include "tests/engine/engine_objects.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/engine_parameters.h"
#include "tests/ui/verify_call.h"
#include "text/code_page.h"
#include "ui/about.h"
#include "ui/game.h"
#include "ui/game_ratings.h"
#include "ui/game_result.h"
#include "ui/rules.h"
#include "ui/start_game.h"
#include "ui/text_fit.h"
#include "ui/window_fonts.h"

using lexor::caption_ink;
using lexor::fit_texts;
using lexor::text_fits;

namespace {

QLabel* label_at(QWidget* parent, const QString& caption, QRect place, const QFont& font) {
  auto* label = new QLabel(caption, parent);
  label->setGeometry(place);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFont(font);
  return label;
}

// Every window of the program, as it opens.
struct windows : lexor::testing::engine_objects {
  windows() {
    // Ten players with long names, as the ratings window has to show them.
    QString ini = QStringLiteral("[Game]\r\nUserNumber=10\r\ncomputer_rating=100\r\n");
    for (int i = 1; i <= 10; ++i)
      ini += QStringLiteral(
                 "[User%1]\r\nUserName=Александра Константиновна %1\r\nUserRating=100\r\n"
                 "UserGames=32767\r\nUserWins=32767\r\n")
                 .arg(i);
    ini += QStringLiteral("[Voc]\r\nVocname=/a/path/longer/than/the/label/that/shows/it/слова.txt\r\n");
    lexor::testing::write_bytes(folder / "lexor.ini", *lexor::encode_cp1251(ini.toStdU16String()));
  }

  void each(const std::function<void(QWidget&)>& check) {
    {
      lexor::Game w(state);
      w.show_player_name(u"Игрок");
      check(w);
    }
    {
      lexor::testing::engine_parameters owner(*this);
      lexor::start_game w(owner);
      check(w);
    }
    {
      lexor::game_result w;
      w.set_hidden_word(QStringLiteral("шрифт"));
      check(w);
    }
    {
      lexor::game_ratings w(state.settings_path);
      check(w);
    }
    {
      lexor::about w;
      check(w);
    }
    {
      lexor::rules w;
      check(w);
    }
  }
};

QString describe(const QWidget* w) {
  QString caption;
  if (const auto* label = qobject_cast<const QLabel*>(w)) caption = label->text();
  if (const auto* button = qobject_cast<const QPushButton*>(w)) caption = button->text();
  return QStringLiteral("%1/%2 «%3» in %4 %5 pt, %6×%7")
      .arg(w->window()->objectName(), w->objectName(), caption, QFontInfo(w->font()).family())
      .arg(w->font().pointSizeF())
      .arg(w->width())
      .arg(w->height());
}

// What a control shows in the window's coordinates: the ink of a caption,
// else the whole control for those that draw text or a frame of their own;
// empty for a control that draws nothing (a panel).
QRect drawn_part(const QWidget* w, const QWidget* window) {
  QRect part = caption_ink(w);
  if (part.isEmpty()) {
    const auto* label = qobject_cast<const QLabel*>(w);
    const bool draws = (label && (label->movie() || !label->pixmap().isNull())) ||
                       qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
                       qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QRadioButton*>(w) ||
                       qobject_cast<const QPushButton*>(w);
    if (!draws) return {};
    part = w->rect();
  }
  return part.translated(w->mapTo(window, QPoint(0, 0)));
}

// No caption's ink overlaps another caption's ink or another control; two
// controls of the layout may touch by their boxes, never by their text.
void no_text_overlaps(QWidget& window) {
  QList<const QWidget*> controls;
  for (const QWidget* w : window.findChildren<QWidget*>())
    if (w->isVisibleTo(&window) && !w->objectName().isEmpty() &&
        !w->objectName().startsWith(QLatin1String("qt_")))
      controls << w;
  for (const QWidget* a : controls) {
    const QRect ink = caption_ink(a);
    if (ink.isEmpty()) continue;
    const QRect a_part = ink.translated(a->mapTo(&window, QPoint(0, 0)));
    for (const QWidget* b : controls) {
      if (a == b || a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
      const QRect b_part = drawn_part(b, &window);
      QVERIFY2(!a_part.intersects(b_part),
               qPrintable(describe(a) + QStringLiteral(" runs into ") + describe(b)));
    }
  }
}

}  // namespace

class text_fit_test : public QObject {
  Q_OBJECT
 private slots:
  // The turn line wraps to two lines: in every family of faces both show
  // whole in its row (the second line's foot was cut off, in DejaVu by
  // three pixels), and the faces of Arial's measures keep its size.
  void the_turn_line_shows_whole() {
    lexor::testing::engine_objects objects;
    lexor::Game w(objects.state);
    w.show_turn_line(QStringLiteral("Вы отгадали слово компьютера. Ответьте на его последний вопрос."));
    auto* line = w.findChild<QLabel*>(QStringLiteral("lbl_turn"));
    QVERIFY(line);
    QVERIFY2(line->heightForWidth(line->width()) <= line->height(), qPrintable(describe(line)));
    // Liberation and Arimo have Arial's widths and heights; Nimbus Sans, of
    // Arial's widths, sets its lines further apart and takes a smaller size.
    const QString sans = qEnvironmentVariable("LEXOR_TEST_SANS");
    if (sans == QLatin1String("Liberation Sans") || sans == QLatin1String("Arimo"))
      QCOMPARE(line->font().pointSizeF(), 9.75);
  }

  // Captions alike stay alike: one caption too wide for its place takes
  // every caption of its font down with it, and only those.
  void a_caption_too_wide_shrinks_its_whole_font() {
    QWidget window;
    window.resize(400, 200);
    const QFont drawn = lexor::ms_sans_serif(8.25);
    const QString long_caption = QStringLiteral("Начинает человек");
    QLabel* too_wide = label_at(&window, long_caption, QRect(0, 0, 75, 40), drawn);
    QLabel* alike = label_at(&window, QStringLiteral("Ваше имя"), QRect(0, 50, 200, 40), drawn);
    QLabel* other = label_at(&window, QStringLiteral("Алфавит"), QRect(0, 100, 200, 40), lexor::arial(12));
    QLabel* changing = label_at(&window, QString(), QRect(0, 150, 80, 40), drawn);
    QVERIFY(!text_fits(too_wide));

    fit_texts(&window, {changing});
    QVERIFY(text_fits(too_wide));
    QVERIFY(too_wide->font().pointSizeF() < drawn.pointSizeF());
    QCOMPARE(alike->font(), too_wide->font());
    QCOMPARE(changing->font(), too_wide->font());
    QCOMPARE(other->font(), lexor::arial(12));
    QCOMPARE(too_wide->text(), long_caption);
  }

  // A label too low for its line grows into the free room below it, up to
  // the next control; only where no room is left does its font get smaller.
  void a_label_too_low_takes_the_free_room_below() {
    QWidget window;
    window.resize(300, 200);
    const QFont font = lexor::arial(12);
    const int line = QFontMetrics(font).height();
    QLabel* roomy = label_at(&window, QStringLiteral("Компьютер"), QRect(0, 0, 200, line - 3), font);
    QLabel* cramped =
        label_at(&window, QStringLiteral("Рейтинг"), QRect(0, 100, 200, line - 3), lexor::arial(9.75));
    auto* below = new QWidget(&window);
    below->setGeometry(0, 100 + line - 3, 200, 50);
    QVERIFY(!text_fits(roomy));

    fit_texts(&window);
    QVERIFY(text_fits(roomy));
    QCOMPARE(roomy->pos(), QPoint(0, 0));
    QVERIFY(roomy->height() > line - 3);
    QCOMPARE(roomy->font(), font);
    QCOMPARE(cramped->y(), 100);
    QCOMPARE(cramped->height(), line - 3);
    QVERIFY(!cramped->geometry().intersects(below->geometry()));
    QVERIFY(text_fits(cramped));
  }

  // In every window, with every family of faces, no text runs into
  // another text or control.
  void no_text_of_any_window_overlaps() {
    windows all;
    all.each([](QWidget& window) { VERIFY_CALL(no_text_overlaps(window)); });
  }

  // The computer's word, of four, five or six of the widest letters, stands
  // clear of its caption and shows whole; a word too long for the row shows
  // smaller or cut, whole in its tooltip, and never over the caption.
  void the_computer_word_stands_clear_of_its_caption() {
    for (const QString& word :
         {QStringLiteral("шрифт"), QStringLiteral("жмшю"), QStringLiteral("жмшщю"), QStringLiteral("жмшщюы"),
          QStringLiteral("бремя"), QStringLiteral("йёдру"), QStringLiteral("жмшщюыжмшщюы")}) {
      lexor::game_result dialog;
      dialog.set_hidden_word(word);
      auto* caption = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
      auto* shown = dialog.findChild<QLabel*>(QStringLiteral("lbl_result"));
      QVERIFY2(text_fits(shown), qPrintable(describe(shown)));
      QVERIFY2(shown->text() == word || shown->toolTip() == word, qPrintable(describe(shown)));
      const QRect caption_part = caption_ink(caption).translated(caption->pos());
      const QRect word_part = caption_ink(shown).translated(shown->pos());
      // At least a pixel of room between them.
      QVERIFY2(word_part.left() > caption_part.right() + 1,
               qPrintable(describe(caption) + QStringLiteral(" touches ") + describe(shown)));
      VERIFY_CALL(no_text_overlaps(dialog));
    }
  }

  // The result and ratings windows cannot be made smaller than the size that
  // shows every control whole, and an enlarged one keeps them in its middle;
  // the rules window keeps its button whole and no line of the rules wider
  // than its box.
  void the_resizable_windows_keep_their_contents_whole_and_centred() {
    windows all;
    lexor::game_result result;
    result.set_hidden_word(QStringLiteral("жмшщюы"));
    lexor::game_ratings ratings(all.state.settings_path);
    for (QWidget* window : {static_cast<QWidget*>(&result), static_cast<QWidget*>(&ratings)}) {
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      auto* panel = window->findChild<QWidget*>(QStringLiteral("client_area"));
      QVERIFY(panel);
      // Every control stands in the panel.
      for (const QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(w == panel || !w->isVisibleTo(window), qPrintable(describe(w)));
      const QSize drawn = window->size();
      QCOMPARE(panel->size(), drawn);
      window->resize(10, 10);
      QTRY_COMPARE(window->size(), drawn);
      QCOMPARE(window->minimumSize(), drawn);
      for (const QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A caption's box may reach beyond the window where its text does not.
        const bool caption = !caption_ink(w).isEmpty();
        const QRect shown =
            caption ? caption_ink(w).translated(w->mapTo(window, QPoint(0, 0))) : w->geometry();
        QVERIFY2(window->rect().contains(shown), qPrintable(describe(w)));
        if (caption) QVERIFY2(text_fits(w), qPrintable(describe(w)));
      }
      window->resize(drawn + QSize(201, 150));
      QTRY_COMPARE(window->size(), drawn + QSize(201, 150));
      QVERIFY2(std::abs(panel->geometry().center().x() - window->rect().center().x()) <= 1 &&
                   std::abs(panel->geometry().center().y() - window->rect().center().y()) <= 1,
               qPrintable(window->objectName()));
      QCOMPARE(panel->size(), drawn);
    }

    lexor::rules rules;
    rules.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rules));
    rules.resize(10, 10);
    QTRY_COMPARE(rules.size(), rules.minimumSize());
    auto* ok = rules.findChild<QPushButton*>(QStringLiteral("cmdOKrules"));
    auto* view = rules.findChild<QTextBrowser*>(QStringLiteral("rtfRules"));
    QVERIFY(rules.rect().contains(ok->geometry()));
    QVERIFY2(text_fits(ok), qPrintable(describe(ok)));
    QVERIFY(!ok->geometry().intersects(view->geometry()));
    QVERIFY2(
        view->document()->size().width() <= view->viewport()->width() + 1,
        qPrintable(
            QStringLiteral("%1 > %2").arg(view->document()->size().width()).arg(view->viewport()->width())));
  }

  // Every caption of every window shows whole; with faces of the layouts'
  // widths every font keeps its drawn size.
  void every_caption_of_every_window_shows_whole() {
    const QString sans = qEnvironmentVariable("LEXOR_TEST_SANS");
    const QString mono = qEnvironmentVariable("LEXOR_TEST_MONO");
    const bool metric = qEnvironmentVariableIntValue("LEXOR_TEST_METRIC") == 1;
    // The sizes the layouts name, and the toolkit's own for the buttons that take it.
    const QList<qreal> drawn_sizes = {8.25, 9.75, 12, 15.75, 20.25, QApplication::font().pointSizeF()};
    windows all;
    int captions = 0;
    all.each([&](QWidget& window) {
      for (const QWidget* w : window.findChildren<QWidget*>()) {
        const bool caption = qobject_cast<const QLabel*>(w) || qobject_cast<const QPushButton*>(w);
        // The path and the hidden word are the program's data, not captions of the layout.
        if (!caption || w->objectName() == QLatin1String("lbl_VocPath") ||
            w->objectName() == QLatin1String("lbl_result"))
          continue;
        ++captions;
        QVERIFY2(text_fits(w), qPrintable(describe(w)));
        if (metric) QVERIFY2(drawn_sizes.contains(w->font().pointSizeF()), qPrintable(describe(w)));
      }
      if (auto* box = window.findChild<QPlainTextEdit*>(QStringLiteral("about_text")))
        QVERIFY2(text_fits(box), qPrintable(describe(box)));
      if (!sans.isEmpty()) {
        for (const char* name : {"computer_name", "makers", "lbl_rating"})
          if (auto* label = window.findChild<QLabel*>(QString::fromLatin1(name)))
            QVERIFY2(QFontInfo(label->font()).family().startsWith(sans), qPrintable(describe(label)));
      }
      if (!mono.isEmpty()) {
        for (const char* name : {"txt_comp_words", "about_text", "txt_Ratings"})
          if (auto* box = window.findChild<QPlainTextEdit*>(QString::fromLatin1(name)))
            QVERIFY2(QFontInfo(box->font()).family().startsWith(mono), qPrintable(describe(box)));
      }
    });
    QVERIFY(captions > 0);
  }

  // The layouts' fonts leave out the faces the system lacks before the
  // first it has (to spare the font configuration a question at start):
  // each is drawn in the very face, weight and style that its whole list of
  // faces, in the order window_fonts.h names them, would give.
  void each_font_is_drawn_in_the_face_of_its_whole_list() {
    const QStringList arial_list = {"Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "Nimbus Sans L"};
    const QStringList courier_list = {"Liberation Mono", "Cousine", "Nimbus Mono PS", "Nimbus Mono L"};
    const auto whole = [](QStringList families, QFont::StyleHint hint, qreal points, bool bold) {
      QFont font;
      font.setFamilies(families);
      font.setStyleHint(hint);
      font.setPointSizeF(points);
      font.setBold(bold);
      return font;
    };
    struct font_case {
      const char* name;
      QFont font;
      QFont from_whole_list;
    };
    const font_case cases[] = {
        {"arial", lexor::arial(12), whole(arial_list, QFont::SansSerif, 12, false)},
        {"arial bold", lexor::arial(9.75, true), whole(arial_list, QFont::SansSerif, 9.75, true)},
        {"courier_new", lexor::courier_new(15.75),
         whole(QStringList{"Courier New"} + courier_list, QFont::TypeWriter, 15.75, false)},
        {"ms_sans_serif bold", lexor::ms_sans_serif(9.75, true),
         whole(QStringList{"MS Sans Serif"} + arial_list.mid(1) + QStringList{"Arial"}, QFont::SansSerif,
               9.75, true)},
        {"dialog_font", lexor::dialog_font(),
         whole(QStringList{"MS Sans Serif"} + arial_list.mid(1) + QStringList{"Arial"}, QFont::SansSerif,
               8.25, false)},
    };
    for (const font_case& c : cases) {
      const QFontInfo drawn(c.font);
      const QFontInfo expected(c.from_whole_list);
      QCOMPARE_EQ(drawn.family(), expected.family());
      QCOMPARE_EQ(drawn.styleName(), expected.styleName());
      QCOMPARE_EQ(drawn.pixelSize(), expected.pixelSize());
      QVERIFY2(c.font.families().size() <= c.from_whole_list.families().size(), c.name);
    }
  }
};

QTEST_MAIN(text_fit_test)
#include "text_fit_test.moc"
