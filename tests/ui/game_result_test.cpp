#include <QLabel>
#include <QMovie>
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
