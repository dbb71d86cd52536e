/*
 * Builds the ratings window from a lexor.ini written to a temporary folder, or from a path with no
 * file behind it, and judges it by its real widgets, found by object name. The first tests cover
 * texts and row order; the layout tests show the window and wait until it is exposed before they
 * measure, since Qt settles sizes and text layout by then. The last test opens the window through
 * show_ratings, which is modal, so its handler is registered with modal_driver before the call.
 * Nothing is shared between tests but the two helpers that write the sample players and name the
 * file.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>
#include <cstdlib>

#include "tests/support/temp_folder.h"
#include "tests/ui/modal_driver.h"
#include "text/code_page.h"
#include "ui/game_ratings.h"
#include "ui/placement.h"
#include "ui/twips.h"

using lexor::testing::temp_folder;

namespace {

// Three players and the computer, as the game stores them.
void store_players(const temp_folder& folder) {
  // The players are stored in the order 57, 100, 9, so the rows expected below show sorting and
  // not file order. The spaces around 64 are part of the data: the label is expected to read "64"
  // without them.
  lexor::testing::write_bytes(
      folder / "lexor.ini",
      *lexor::encode_cp1251(u"[Game]\r\nUserNumber=3\r\ncomputer_rating= 64 \r\n"
                            u"[User1]\r\nUserName=Иван\r\nUserRating=57\r\nUserGames=12\r\nUserWins=7\r\n"
                            u"[User2]\r\nUserName=Пётр\r\nUserRating=100\r\nUserGames=1\r\nUserWins=1\r\n"
                            u"[User3]\r\nUserName=Ольга\r\nUserRating=9\r\nUserGames=11\r\nUserWins=1\r\n"));
}

// Only forms the path. The file need not exist, which the test without a settings file relies on.
lexor::text ini_path(const temp_folder& folder) { return (folder / "lexor.ini").u16string(); }

}  // namespace

class game_ratings_test : public QObject {
  Q_OBJECT
 private slots:
  void shows_the_rows_and_the_computer_rating() {
    temp_folder folder;
    store_players(folder);
    lexor::game_ratings window(ini_path(folder));
    QCOMPARE(window.objectName(), QStringLiteral("game_ratings"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Рейтинги (лучшие десять игроков)"));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    const struct {
      const char* name;
      QString text;
    } labels[] = {{"lbl_rating", QStringLiteral("Рейтинг")},
                  {"Label2", QStringLiteral("Игр")},
                  {"Label1", QStringLiteral("Побед")},
                  {"Label3", QStringLiteral("Игрок")},
                  {"lbl_comprating", QStringLiteral("Рейтинг компьютера: ")},
                  {"txt_comprating", QStringLiteral("64")}};
    for (const auto& l : labels) {
      auto* label = window.findChild<QLabel*>(QString::fromLatin1(l.name));
      // findChild gives null for an unknown name; this check ends the test before label->text() is
      // reached and prints the name that was missing.
      QVERIFY2(label, l.name);
      QCOMPARE(label->text(), l.text);
    }
    auto* rows = window.findChild<QPlainTextEdit*>(QStringLiteral("txt_Ratings"));
    QVERIFY(rows && rows->isReadOnly());
    QCOMPARE(rows->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(rows->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The highest rating comes first and is compared as a number: as text, "9" would stand before
    // "57" and "100". Games come before wins, so Иван reads 12, then 7. The whole text is
    // compared, so the padding and the line break after the last row count too.
    QCOMPARE(rows->toPlainText(), QStringLiteral(" 100     1     1      Пётр\n"
                                                 " 57      12    7      Иван\n"
                                                 " 9       11    1      Ольга\n"));
    QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("cmd_Ratings"))->text(), QStringLiteral("OK"));
  }

  // The title shows whole: the window is as wide as its title bar needs,
  // and the panel stands in its middle.
  void the_window_is_as_wide_as_its_title() {
    temp_folder folder;
    store_players(folder);
    lexor::game_ratings window(ini_path(folder));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int needed = lexor::title_bar_width(&window);
    // A needed width of 0 would let the next two checks pass for a window of whatever size.
    QVERIFY(needed > 0);
    QVERIFY2(window.width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(window.width()).arg(needed)));
    // The minimum size hint is held to the same width, since a layout may shrink the window down
    // to its hint and cut the title.
    QVERIFY(window.minimumSizeHint().width() >= needed);
    auto* panel = window.findChild<QWidget*>(QStringLiteral("client_area"));
    // Compares the gap on the left, panel->x(), with what is left over on the right. One pixel is
    // allowed because an odd remainder cannot be halved: 101 spare pixels split into 50 and 51.
    QVERIFY(std::abs(panel->x() - (window.width() - panel->x() - panel->width())) <= 1);
  }

  void without_a_settings_file_it_is_empty() {
    temp_folder folder;
    lexor::game_ratings window(ini_path(folder));
    QCOMPARE(window.findChild<QPlainTextEdit*>(QStringLiteral("txt_Ratings"))->toPlainText(), QString());
    // A rating that was never stored shows as an empty text, not as 0.
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("txt_comprating"))->text(), QString());
  }

  // Each value column of the rows begins inside the caption above it.
  void the_columns_stand_under_their_captions() {
    temp_folder folder;
    store_players(folder);
    lexor::game_ratings window(ini_path(folder));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* rows = window.findChild<QPlainTextEdit*>(QStringLiteral("txt_Ratings"));
    // The columns are lined up with spaces, so they hold only in a fixed-pitch font. QFontInfo
    // tells the font really in use, where QFont would tell the one asked for.
    QVERIFY(QFontInfo(rows->font()).fixedPitch());
    const QTextBlock first = rows->document()->begin();
    // Columns count characters from 1 in the first row: in " 100     1     1      Пётр" the rating
    // starts at 2, the games at 10, the wins at 16 and the name at 23.
    const struct {
      const char* caption;
      int column;
    } columns[] = {{"lbl_rating", 2}, {"Label2", 10}, {"Label1", 16}, {"Label3", 23}};
    for (const auto& c : columns) {
      QTextCursor at(first);
      // Text positions count from 0, hence the minus one: column 10 is the tenth character, at
      // offset 9 of the block.
      at.setPosition(first.position() + c.column - 1);
      // cursorRect speaks in viewport coordinates and the captions' geometry in their parent's, so
      // the point is mapped to the parent before the two are compared.
      const int x = rows->viewport()->mapTo(rows->parentWidget(), rows->cursorRect(at).topLeft()).x();
      const QRect label = window.findChild<QLabel*>(QString::fromLatin1(c.caption))->geometry();
      QVERIFY2(
          x >= label.left() && x <= label.left() + 16,
          qPrintable(
              QStringLiteral("%1: column at %2, caption at %3").arg(c.caption).arg(x).arg(label.left())));
    }
  }

  // Ten rows show whole, each on one line: the box and the window widen
  // to the longest row, and the button stays in the middle.
  void ten_rows_with_long_names_show_whole() {
    temp_folder folder;
    QString ini = QStringLiteral("[Game]\r\nUserNumber=10\r\n");
    // The ratings fall from 99 to 90 as i grows, so the sorted rows keep the order of i and the
    // loop below can expect row i to end in i.
    for (int i = 1; i <= 10; ++i)
      ini += QStringLiteral(
                 "[User%1]\r\nUserName=Александра Константиновна Преображенская %1\r\n"
                 "UserRating=%2\r\nUserGames=100\r\nUserWins=%2\r\n")
                 .arg(i)
                 .arg(100 - i);
    lexor::testing::write_bytes(folder / "lexor.ini", *lexor::encode_cp1251(ini.toStdU16String()));
    lexor::game_ratings window(ini_path(folder));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* rows = window.findChild<QPlainTextEdit*>(QStringLiteral("txt_Ratings"));
    QCOMPARE(rows->document()->blockCount(), 11);  // ten rows and the empty text after the last line break
    QTextBlock row = rows->document()->begin();
    for (int i = 1; i <= 10; ++i, row = row.next()) {
      QVERIFY(row.text().endsWith(QStringLiteral("Преображенская %1").arg(i)));
      QCOMPARE(row.layout()->lineCount(), 1);
      QTextCursor end(row);
      end.movePosition(QTextCursor::EndOfBlock);
      // The cursor rectangle is relative to the viewport, so a row's end inside its height and
      // width means that nothing of the row is scrolled out or cut.
      QVERIFY2(rows->cursorRect(end).bottom() < rows->viewport()->height(), qPrintable(row.text()));
      QVERIFY2(rows->cursorRect(end).right() < rows->viewport()->width(), qPrintable(row.text()));
    }
    // The window is drawn 5055 twips wide, its button at 2040, 1095 wide.
    const QWidget* panel = rows->parentWidget();
    // The panel must really have grown; at the drawn width the shift expected of the button below
    // would be 0.
    QVERIFY(panel->width() > lexor::twips(5055));
    auto* ok = window.findChild<QPushButton*>(QStringLiteral("cmd_Ratings"));
    // The button's middle as drawn is 2040 plus half of 1095 twips. A panel wider by 100 pixels
    // must move it by 50; one pixel is left for rounding.
    QVERIFY(std::abs(ok->geometry().center().x() - (lexor::twips(2040) + lexor::twips(1095) / 2) -
                     (panel->width() - lexor::twips(5055)) / 2) <= 1);
    // The box stays above the computer's rating.
    QVERIFY(rows->geometry().bottom() < window.findChild<QLabel*>(QStringLiteral("lbl_comprating"))->y());
  }

  // Short names keep the window as drawn; a name of the longest stored
  // length widens it only as far as the screen's free area.
  void the_window_widens_no_further_than_the_screen() {
    const struct {
      QString name;
      bool wider;
    } cases[] = {{QStringLiteral("Иван"), false}, {QString(254, QChar(u'Ж')), true}};
    for (const auto& c : cases) {
      temp_folder folder;
      lexor::testing::write_bytes(
          folder / "lexor.ini",
          *lexor::encode_cp1251((QStringLiteral("[Game]\r\nUserNumber=1\r\n[User1]\r\nUserName=") + c.name +
                                 QStringLiteral("\r\n"))
                                    .toStdU16String()));
      lexor::game_ratings window(ini_path(folder));
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      const auto* panel = window.findChild<QWidget*>(QStringLiteral("client_area"));
      // The panel is measured and not the window, which may be wider than its panel to fit the
      // title.
      QCOMPARE(panel->width() > lexor::twips(5055), c.wider);  // the window's drawn width
      // frameGeometry counts the window's borders too; width() alone would leave them out.
      QVERIFY(window.frameGeometry().width() <= window.screen()->availableGeometry().width());
    }
  }

  void ok_enter_on_ok_escape_and_the_close_box_end_the_modal_window() {
    temp_folder folder;
    store_players(folder);
    for (int way = 0; way < 4; ++way) {
      lexor::testing::modal_driver driver;
      bool seen = false;
      // Runs while show_ratings is inside its modal loop, so each of the four ways has to end the
      // window for the call to return. The focus is checked first, because the Return of way 1 is
      // meant for a button that already holds it.
      driver.on(QStringLiteral("game_ratings"), [&](QWidget* window) {
        seen = true;
        auto* ok = window->findChild<QPushButton*>(QStringLiteral("cmd_Ratings"));
        QCOMPARE(QApplication::focusWidget(), ok);
        if (way == 0) ok->click();
        if (way == 1) QTest::keyClick(ok, Qt::Key_Return);
        if (way == 2) QTest::keyClick(window, Qt::Key_Escape);
        if (way == 3) window->close();
      });
      lexor::show_ratings(nullptr, ini_path(folder));
      QVERIFY(driver.done());
      // Without this flag a window that never opened under that name would leave the checks in the
      // handler unrun and unnoticed.
      QVERIFY(seen);
      QVERIFY(!QApplication::activeModalWidget());
    }
  }
};

// The Q_OBJECT class is declared in a .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(game_ratings_test)
#include "game_ratings_test.moc"
