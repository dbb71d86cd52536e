#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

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
    QCOMPARE(ok->text(), QString::fromUtf8("\xD0\x9E\xD0\x9A"));  // Cyrillic О and К
    QVERIFY(!ok->autoDefault() && !ok->isDefault());
    dialog.load_picture(QStringLiteral(LEXOR_DATA_DIR "/plrwin.gif"));
    dialog.set_hidden_word(QStringLiteral("ковер"));
    auto* picture = dialog.findChild<QLabel*>(QStringLiteral("pic_result"));
    QVERIFY(picture->movie());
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
    QCOMPARE(picture->movie()->scaledSize(), QSize(145, 50));

    lexor::game_result empty;
    empty.load_picture(QString::fromStdString((folder / "none.gif").string()));
    picture = empty.findChild<QLabel*>(QStringLiteral("pic_result"));
    QVERIFY(!picture->movie());
    QVERIFY(picture->pixmap().isNull());
  }

  // The check row: Enter in the field and the button both show what the
  // check finds, and neither closes the dialog.
  void the_check_shows_its_lines_and_keeps_the_dialog_open() {
    lexor::game_result dialog;
    QStringList asked;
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
    QCOMPARE(asked, QStringList({QStringLiteral("бокал"), QStringLiteral("шрифт")}));
    QVERIFY(lines->toPlainText().startsWith(QStringLiteral("шрифт:")));
    // Below the computer's word, above the OK button, inside the dialog.
    const QRect word = dialog.findChild<QLabel*>(QStringLiteral("lbl_result"))->geometry();
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    QVERIFY(field->y() > word.bottom() && lines->geometry().bottom() < ok->y());
    QVERIFY(dialog.rect().contains(ok->geometry()));
    // The tab order: the picture, OK, then the check row.
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field);
  }

  void esc_does_not_close_it_ok_and_the_close_box_do() {
    for (int way = 0; way < 2; ++way) {
      lexor::game_result dialog;
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      QTest::keyClick(&dialog, Qt::Key_Escape);
      QTest::keyClick(&dialog, Qt::Key_Return);
      QVERIFY(dialog.isVisible());
      if (way == 0)
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
      else
        dialog.close();
      QVERIFY(!dialog.isVisible());
    }
  }
};

QTEST_MAIN(game_result_test)
#include "game_result_test.moc"
