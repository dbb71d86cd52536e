/*
 * Checks the dialog that ends a game: its picture, the hidden word, the row that checks a reply,
 * and the ways to close it. A plain GIF reaches the picture label as a movie and a sharp "@2x" PNG
 * as a pixmap, so the tests tell by movie() which of the two was taken. That choice depends on the
 * screen's device pixel ratio, and the two tests for dense screens skip themselves at a ratio of
 * 1. The keyboard tests wait until the dialog is exposed or active before they send keys, as focus
 * is not dependable earlier.
 */
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <cstdlib>

#include "tests/support/temp_folder.h"
#include "ui/game_result.h"
#include "ui/twips.h"

class game_result_test : public QObject {
  Q_OBJECT
 private slots:
  void shows_the_picture_and_the_hidden_word() {
    lexor::game_result dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("game_result"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Результат игры"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    // A Latin OK looks the same on the screen but would fail this comparison.
    QCOMPARE(ok->text(), QString::fromUtf8("\xD0\x9E\xD0\x9A"));  // Cyrillic О and К
    // In a Qt dialog, Enter in a line edit presses the default button. Were this one default or
    // autoDefault, Enter in the word field would close the dialog instead of checking the word.
    QVERIFY(!ok->autoDefault() && !ok->isDefault());
    // The path is joined at compile time, so LEXOR_DATA_DIR has to be a macro that expands to a
    // string literal.
    dialog.load_picture(QStringLiteral(LEXOR_DATA_DIR "/plrwin.gif"));
    dialog.set_hidden_word(QStringLiteral("ковер"));
    auto* picture = dialog.findChild<QLabel*>(QStringLiteral("pic_result"));
    QVERIFY(picture->movie());
    // A size here shows that a frame was really decoded, and that it is shown unscaled.
    QCOMPARE(picture->movie()->currentPixmap().size(), QSize(145, 193));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbl_result"))->text(), QStringLiteral("ковер"));
  }

  void a_larger_picture_is_fitted_and_a_missing_one_leaves_the_box_empty() {
    lexor::testing::temp_folder folder;
    const QString large = QString::fromStdString((folder / "large.gif").string());
    QImage image(580, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(large, "PNG"));  // Qt writes no GIF; the reader goes by content
    lexor::game_result fitted;
    fitted.load_picture(large);
    auto* picture = fitted.findChild<QLabel*>(QStringLiteral("pic_result"));
    QVERIFY(picture->movie());
    // As wide as the box, in the picture's proportions.
    QCOMPARE(picture->movie()->scaledSize(), QSize(picture->width(), picture->width() * 200 / 580));

    lexor::game_result empty;
    // Nothing was written under this name. A fresh dialog is used, so the checks below cannot meet
    // a picture left from an earlier load.
    empty.load_picture(QString::fromStdString((folder / "none.gif").string()));
    picture = empty.findChild<QLabel*>(QStringLiteral("pic_result"));
    QVERIFY(!picture->movie());
    QVERIFY(picture->pixmap().isNull());
  }

  void the_sharp_pictures_are_the_plain_ones_at_twice_the_size() {
    for (const char* name : {"cmpwin", "plrwin", "draw"}) {
      const QString plain_path = QStringLiteral(LEXOR_DATA_DIR "/") + QString::fromLatin1(name) + ".gif";
      QCOMPARE(lexor::sharp_picture_path(plain_path),
               QStringLiteral(LEXOR_DATA_DIR "/") + QString::fromLatin1(name) + "@2x.png");
      // Both pictures go to one pixel format first, so that colours are compared and not the way
      // each file stores them.
      const QImage plain = QImage(plain_path).convertToFormat(QImage::Format_RGB32);
      const QImage sharp =
          QImage(lexor::sharp_picture_path(plain_path)).convertToFormat(QImage::Format_RGB32);
      QCOMPARE(plain.size(), QSize(145, 193));
      QCOMPARE(sharp.size(), QSize(290, 386));
      // Drawn from one source: shrunk, the sharp one differs from the plain
      // one only along the edges.
      const QImage shrunk = sharp.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      double difference = 0;
      for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
          const QRgb a = plain.pixel(x, y);
          const QRgb b = shrunk.pixel(x, y);
          difference +=
              std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
      // The mean difference per colour channel, on a scale of 0 to 255. With 145 * 193 pixels and
      // three channels there are 83955 terms, so the sum has to stay below 335820.
      QVERIFY2(difference / (3.0 * plain.width() * plain.height()) < 4.0, name);
    }
  }

  // The next two need a screen of device pixel ratio above 1; the test runs
  // them again under QT_SCALE_FACTOR=2 and 1.5.
  void a_dense_screen_shows_the_sharp_picture() {
    // The ratio is asked of a dialog made for this alone, since it is the dialog's own screen that
    // decides which picture is loaded.
    const qreal ratio = lexor::game_result().devicePixelRatioF();
    if (ratio <= 1) QSKIP("needs a device pixel ratio above 1, as with QT_SCALE_FACTOR=2");
    for (const auto& [name, words] :
         {std::pair{"cmpwin", QStringLiteral("Компьютер выиграл")},
          std::pair{"plrwin", QStringLiteral("Победа!")}, std::pair{"draw", QStringLiteral("Ничья")}}) {
      lexor::game_result dialog;
      dialog.load_picture(QStringLiteral(LEXOR_DATA_DIR "/") + QString::fromLatin1(name) + ".gif");
      auto* picture = dialog.findChild<QLabel*>(QStringLiteral("pic_result"));
      QVERIFY(!picture->movie());
      // The words are part of the picture, so the label's accessible name is what carries them to
      // a screen reader.
      QCOMPARE(picture->accessibleName(), words);
      const QPixmap shown = picture->pixmap();
      QCOMPARE(shown.devicePixelRatio(), ratio);
      QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(145, 193));
      // The pixmap is made for the exact ratio, not always for 2. At 1.5 the size 217.5 x 289.5
      // rounds to 218 x 290 pixels, which is still 145 x 193 in device-independent units.
      QCOMPARE(shown.size(), (QSizeF(145, 193) * ratio).toSize());
    }
  }

  void a_missing_unreadable_or_large_sharp_picture_on_a_dense_screen() {
    const qreal ratio = lexor::game_result().devicePixelRatioF();
    if (ratio <= 1) QSKIP("needs a device pixel ratio above 1, as with QT_SCALE_FACTOR=2");
    lexor::testing::temp_folder folder;
    const QString plain = QString::fromStdString((folder / "plrwin.gif").string());
    // The GIF is copied out so that the test decides what lies beside it: first nothing, then a
    // broken file, then a large picture.
    QVERIFY(QFile::copy(QStringLiteral(LEXOR_DATA_DIR "/plrwin.gif"), plain));
    // The label returned belongs to the dialog, so it may be used only while that dialog lives;
    // each block below keeps both together.
    const auto shown_picture = [&plain](lexor::game_result& dialog) {
      dialog.load_picture(plain);
      return dialog.findChild<QLabel*>(QStringLiteral("pic_result"));
    };
    {  // No sharp picture: the plain one, as on any screen.
      lexor::game_result dialog;
      QLabel* picture = shown_picture(dialog);
      QVERIFY(picture->movie());
      QCOMPARE(picture->movie()->currentPixmap().size(), QSize(145, 193));
    }
    // A file that exists but cannot be decoded must lead back to the GIF just as a missing one
    // does.
    lexor::testing::write_bytes(folder / "plrwin@2x.png", "not a picture");
    {
      lexor::game_result dialog;
      QLabel* picture = shown_picture(dialog);
      QVERIFY(picture->movie());
    }
    QImage large(580, 400, QImage::Format_RGB32);
    large.fill(Qt::blue);
    // Replaces the unreadable file of the same name written above.
    QVERIFY(large.save(QString::fromStdString((folder / "plrwin@2x.png").string()), "PNG"));
    {  // Drawn for 290 x 200 at ratio 2: shrunk into the box's width.
      lexor::game_result dialog;
      QLabel* picture = shown_picture(dialog);
      QVERIFY(!picture->movie());
      // 580 x 400 pixels count as 290 x 200 at ratio 2, so a box 145 wide would show it at 145 x
      // 100. The pixmap must still carry the screen's own ratio, whatever the file was drawn for.
      QCOMPARE(picture->pixmap().deviceIndependentSize().toSize(),
               QSize(picture->width(), picture->width() * 200 / 290));
      QCOMPARE(picture->pixmap().devicePixelRatio(), ratio);
    }
  }

  // The check row: Enter in the field and the button both show what the
  // check finds, and neither closes the dialog.
  void the_check_shows_its_lines_and_keeps_the_dialog_open() {
    lexor::game_result dialog;
    QStringList asked;
    // The checker gets the typed text and returns the lines to show. It also notes each call, so
    // the test can tell how often it was asked and with what.
    dialog.set_reply_checker([&asked](const QString& typed) {
      asked << typed;
      return QStringList{typed + QStringLiteral(": вы ответили 1, а верно 2"),
                         QStringLiteral("вторая строка")};
    });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("txt_your_word"));
    auto* lines = dialog.findChild<QPlainTextEdit*>(QStringLiteral("txt_check"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Ваше слово:"));
    QVERIFY(lines->isReadOnly());
    field->setFocus();
    field->setText(QStringLiteral("бокал"));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(lines->toPlainText(), QStringLiteral("бокал: вы ответили 1, а верно 2\nвторая строка"));
    field->setText(QStringLiteral("шрифт"));
    dialog.findChild<QPushButton*>(QStringLiteral("cmd_check"))->click();
    QVERIFY(dialog.isVisible());
    // One call for each request, with the text the field held at that moment; typing alone asks
    // nothing.
    QCOMPARE(asked, QStringList({QStringLiteral("бокал"), QStringLiteral("шрифт")}));
    // The second answer stands at the start, so it has replaced the first one and was not added
    // below it.
    QVERIFY(lines->toPlainText().startsWith(QStringLiteral("шрифт:")));
    // Below the computer's word, above the OK button, inside the dialog.
    const QRect word = dialog.findChild<QLabel*>(QStringLiteral("lbl_result"))->geometry();
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    QVERIFY(field->y() > word.bottom() && lines->geometry().bottom() < ok->y());
    QVERIFY(dialog.rect().contains(ok->geometry()));
    // The tab order: the picture, OK, then the check row.
    ok->setFocus();
    // The same step is used by the next test to get from OK to the field.
    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field);
  }

  void it_opens_on_ok_and_esc_enter_on_ok_ok_and_the_close_box_close_it() {
    for (int way = 0; way < 4; ++way) {
      lexor::game_result dialog;
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      // QApplication::focusWidget() is null while no window of the program is active, so being
      // exposed is not enough for the focus checks below.
      dialog.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
      auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("txt_your_word"));
      QCOMPARE(QApplication::focusWidget(), ok);
      // Enter in the reply check's field checks; it does not close the dialog.
      QTest::keyClick(ok, Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), field);
      // No checker was set in this test, so this also covers Enter with nothing to ask: the dialog
      // just stays open.
      QTest::keyClick(field, Qt::Key_Return);
      QVERIFY(dialog.isVisible());
      if (way == 0) QTest::keyClick(&dialog, Qt::Key_Escape);
      if (way == 1) {
        // The focus goes back to OK first, because Return in the field runs the check and only
        // Return on the button closes.
        QTest::keyClick(field, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), ok);
        QTest::keyClick(ok, Qt::Key_Return);
      }
      if (way == 2) ok->click();
      if (way == 3) dialog.close();
      // The number of the way is printed on failure, since the four ways share this line.
      QVERIFY2(!dialog.isVisible(), qPrintable(QString::number(way)));
    }
  }
};

// The moc output is included after the class because the class is declared in this .cpp.
QTEST_MAIN(game_result_test)
#include "game_result_test.moc"
