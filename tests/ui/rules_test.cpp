/*
 * Checks the rules dialog and the RTF text it shows. The tests up to the last build their own
 * dialog, find the text view and the button by object name, and then examine geometry, key
 * handling or the formatted QTextDocument behind the view. The last test makes no dialog: it takes
 * the stored bytes, checks their raw RTF header and passes them through the reader. The same
 * layout is thus tested twice, in twips and half-points on the reader's side and in pixels and
 * points in the Qt document.
 */
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include <algorithm>
#include <string_view>

#include "text/rtf_reader.h"
#include "ui/rtf_document.h"
#include "ui/rules.h"
#include "ui/twips.h"

namespace {

// The order is part of the test: the section check walks this list in step with the document and
// picks out entries 1 and 3 by index as not underlined. Inserting or moving a heading means
// changing those indexes too. The title ЛЕКСОР is not here, so the checks name it separately.
const QStringList headings = {QStringLiteral("Правила игры"),    QStringLiteral("Пример"),
                              QStringLiteral("Новая игра"),      QStringLiteral("Ограничения"),
                              QStringLiteral("Словарь"),         QStringLiteral("Рейтинги"),
                              QStringLiteral("Алфавит"),         QStringLiteral("Информация о программе"),
                              QStringLiteral("Завершение игры"), QStringLiteral("Напутствие")};

// Copies the UTF-16 units with an explicit length, so nothing depends on a terminating zero and an
// empty text gives an empty string.
QString qt_text(const lexor::text& t) {
  return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

// The view passed to the reader points into `bytes`, which therefore has to be a named local that
// lives until read() has returned.
lexor::rtf::document stored_rules() {
  const QByteArray bytes = lexor::rules_document_bytes();
  return lexor::rtf::read(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The character format at the first occurrence of `word` in the view.
QTextCharFormat format_of(const QTextDocument& doc, const QString& word) {
  // A word that is not found gives a default format, so the caller's comparison with a particular
  // font or style fails instead of using a null cursor.
  QTextCursor at = doc.find(word, 0, QTextDocument::FindCaseSensitively);
  if (at.isNull()) return {};
  // A cursor reports the format of the character before it. One past the start of the match is
  // therefore the word's first character; the start itself could report the text in front of the
  // word.
  at.setPosition(at.selectionStart() + 1);
  return at.charFormat();
}

}  // namespace

// QtTest runs each private slot as a test of its own, and a failed check returns from that slot at
// once.
class rules_test : public QObject {
  Q_OBJECT
 private slots:
  void has_its_caption_controls_and_tab_order() {
    lexor::rules dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("rules"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Правила"));
    auto* view = dialog.findChild<QTextBrowser*>(QStringLiteral("rtfRules"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOKrules"));
    // The pointers are checked first because the lines below dereference them.
    QVERIFY(view && ok);
    QVERIFY(view->isReadOnly());
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    // The dialog's drawn places: the box at 120, 120, 7095 × 4695 twips,
    // the button at 3000, 4920, 1335 × 375.
    QCOMPARE(view->geometry(), lexor::twips_rect(120, 120, 7095, 4695));
    QCOMPARE(ok->geometry(), lexor::twips_rect(3000, 4920, 1335, 375));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The button has the focus on opening without being the default button. Enter can then press
    // it while it is focused, but is not passed on to it from the text view. The view is the next
    // stop in the tab chain.
    QCOMPARE(QApplication::focusWidget(), ok);
    QVERIFY(!ok->isDefault());
    QCOMPARE(ok->nextInFocusChain(), view);
  }

  // The text box follows the window's size; the button stays centred below it.
  void the_text_box_fills_the_resized_window() {
    lexor::rules dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* view = dialog.findChild<QTextBrowser*>(QStringLiteral("rtfRules"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOKrules"));
    // The drawn places: the box at 120, 120, 7095 × 4695 twips in a window
    // of 7350 × 5370, the button at 3000, 4920, 1335 × 375.
    const QSize drawn = lexor::twips_size(7350, 5370);
    const QRect drawn_view = lexor::twips_rect(120, 120, 7095, 4695);
    const QRect drawn_ok = lexor::twips_rect(3000, 4920, 1335, 375);
    // The box grows and shrinks with the window; the button keeps its
    // distance from the bottom edge and moves by half the change of width.
    for (const QSize change : {QSize(200, 150), QSize(0, 0), QSize(-190, -138)}) {
      // For the change (200, 150) the box gains 200 in width and 150 in height, while the button
      // moves 100 right and 150 down. The changes of width are even, so halving them loses
      // nothing: -190 gives -95.
      const QSize window = drawn + change;
      // A size under the minimum would be clamped, and the comparison after the resize could then
      // not hold; this guards the chosen numbers.
      QVERIFY(window.width() >= dialog.minimumWidth() && window.height() >= dialog.minimumHeight());
      dialog.resize(window);
      // The window system may apply a new size later, so the check retries before the children's
      // geometry is read.
      QTRY_COMPARE(dialog.size(), window);
      QCOMPARE(view->geometry(), drawn_view.adjusted(0, 0, change.width(), change.height()));
      QCOMPARE(ok->geometry(), drawn_ok.translated(change.width() / 2, change.height()));
    }
    // Far below the minimum: the window has to stop at its minimum size, and the button must still
    // lie wholly inside it.
    dialog.resize(10, 10);
    QTRY_COMPARE(dialog.size(), dialog.minimumSize());
    QVERIFY(dialog.rect().contains(ok->geometry()));
  }

  void escape_ok_enter_on_ok_and_the_close_box_close_it() {
    enum class way { escape, escape_in_text, ok, enter_on_ok, close_box };
    // Closing ends the use of a dialog, so each way gets a new one.
    for (const way w : {way::escape, way::escape_in_text, way::ok, way::enter_on_ok, way::close_box}) {
      lexor::rules dialog;
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      auto* text = dialog.findChild<QTextBrowser*>(QStringLiteral("rtfRules"));
      auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOKrules"));
      // Enter in the text presses nothing.
      text->setFocus();
      QTest::keyClick(text, Qt::Key_Return);
      QVERIFY(dialog.isVisible());
      switch (w) {
        // Escape is sent once to the dialog itself and once to the text view, since a key pressed
        // in a child reaches the dialog only if the child does not consume it.
        case way::escape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
        case way::escape_in_text: QTest::keyClick(text, Qt::Key_Escape); break;
        case way::ok: ok->click(); break;
        case way::enter_on_ok:
          ok->setFocus();
          QTest::keyClick(ok, Qt::Key_Return);
          break;
        case way::close_box: dialog.close(); break;
      }
      // The failure message is the number of the way in the enum, for example 2 for `ok`.
      QVERIFY2(!dialog.isVisible(), qPrintable(QString::number(static_cast<int>(w))));
    }
  }

  // The first round scrolls to the end before closing, so the second would show it if the position
  // were carried over to a new dialog. A maximum above 0 proves that there is something to scroll;
  // without it the value 0 would mean nothing.
  void every_opening_shows_the_top_of_a_document_longer_than_the_box() {
    for (int opening = 0; opening < 2; ++opening) {
      lexor::rules dialog;
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      auto* view = dialog.findChild<QTextBrowser*>(QStringLiteral("rtfRules"));
      QScrollBar* bar = view->verticalScrollBar();
      QVERIFY(bar->maximum() > 0);
      QCOMPARE(bar->value(), 0);
      QCOMPARE(view->cursorForPosition(QPoint(0, 0)).block().blockNumber(), 0);
      bar->setValue(bar->maximum());
      dialog.findChild<QPushButton*>(QStringLiteral("cmdOKrules"))->click();
    }
  }

  void shows_the_title_then_the_sections_in_order() {
    lexor::rules dialog;
    // The document belongs to the view inside the dialog, so this reference is valid only while
    // `dialog` lives.
    const QTextDocument& doc = *dialog.findChild<QTextBrowser*>(QStringLiteral("rtfRules"))->document();
    QTextBlock block = doc.begin();
    QCOMPARE(block.text(), QStringLiteral("ЛЕКСОР"));
    QVERIFY(block.charFormat().fontWeight() >= QFont::Bold);
    QCOMPARE(block.charFormat().fontPointSize(), 12.0);
    qsizetype next = 0;
    for (; block.isValid(); block = block.next()) {
      // Only the heading that is due next can match. Were Пример to stand solely before Правила
      // игры, it would be passed over while `next` is 0, and `next` would then stay at 1, failing
      // the final comparison with 10.
      if (next < headings.size() && block.text() == headings[next]) {
        const QTextCharFormat f = QTextCursor(block).charFormat();
        QVERIFY2(f.fontWeight() >= QFont::Bold, qPrintable(block.text()));
        const bool plain_bold = next == 1 || next == 3;  // Пример, Ограничения
        QCOMPARE(f.fontUnderline(), !plain_bold);
        QVERIFY(block.blockFormat().property(lexor::keep_with_next_property).toBool());
        ++next;
      }
    }
    QCOMPARE(next, headings.size());
    QVERIFY(doc.toPlainText().contains(QStringLiteral("Игра → Новая игра")));
    QVERIFY(doc.toPlainText().contains(QStringLiteral("ковёр")));
    QVERIFY(doc.toPlainText().contains(QStringLiteral("объявляется ничья")));
    // How to give up, and the empty reply of a game's first turn.
    QVERIFY(doc.toPlainText().contains(QStringLiteral("Отгадано звёздочку * и нажмите Enter")));
    QVERIFY(doc.toPlainText().contains(QStringLiteral("поле Отгадано оставьте пустым")));
  }

  void shows_colours_small_caps_formula_and_condensed_text() {
    lexor::rules dialog;
    const QTextDocument& doc = *dialog.findChild<QTextBrowser*>(QStringLiteral("rtfRules"))->document();
    struct expected {
      QString word;
      QColor colour;
    };
    // The first "красный" and "серый" are in the list of colours; all are coloured.
    for (const auto& [word, colour] : {expected{QStringLiteral("красный"), QColor(255, 0, 0)},
                                       expected{QStringLiteral("серый"), QColor(153, 153, 153)}}) {
      // Each search goes on from the previous match, ignoring case, until the cursor is null.
      for (QTextCursor at = doc.find(word); !at.isNull(); at = doc.find(word, at)) {
        // A copy is moved, because `at` must keep its selection for the next search to start
        // behind it.
        QTextCursor inside(at);
        inside.setPosition(at.selectionStart() + 1);
        QCOMPARE(inside.charFormat().foreground().color(), colour);
        QVERIFY(inside.charFormat().fontWeight() >= QFont::Bold);
      }
    }
    const QTextCharFormat file = format_of(doc, QStringLiteral("r5.txt"));
    QCOMPARE(file.fontCapitalization(), QFont::SmallCaps);
    QVERIFY(file.fontWeight() >= QFont::Bold);
    QCOMPARE(format_of(doc, QStringLiteral("R=(N/T)*100")).fontFamilies().toStringList(),
             QStringList{QStringLiteral("Courier New")});
    const QTextCharFormat body = format_of(doc, QStringLiteral("старинная"));
    QCOMPARE(body.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    QCOMPARE(body.fontPointSize(), 10.0);
    QCOMPARE(body.fontLetterSpacingType(), QFont::AbsoluteSpacing);
    // Twips become pixels at 15 to one: the stored spacing -5 gives -1/3, the indent 170 gives
    // 11.33, the space of 120 after a paragraph gives 8 and the line height 240 gives 16. Sizes
    // are stored in half-points, so 20 is 10 points.
    QCOMPARE(body.fontLetterSpacing(), -5 / 15.0);
    const QTextBlockFormat block = doc.begin().next().next().blockFormat();
    QCOMPARE(block.leftMargin(), 170 / 15.0);
    QCOMPARE(block.bottomMargin(), 8.0);
    QCOMPARE(block.lineHeightType(), int(QTextBlockFormat::MinimumHeight));
    QCOMPARE(block.lineHeight(), 16.0);
  }

  // The stored document itself, as the reader sees it.
  void the_stored_document_keeps_its_layout_throughout() {
    const QByteArray bytes = lexor::rules_document_bytes();
    QVERIFY(!bytes.isEmpty());
    // With a signed char, c > 0 excludes the zero byte as well as the bytes above 127, which
    // leaves plain ASCII.
    QVERIFY(std::all_of(bytes.begin(), bytes.end(), [](char c) { return c > 0; }));  // Cyrillic as \'xx
    // Windows-1251, Russian, no hyphenation anywhere, the two colours alone.
    QVERIFY(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\\hyphauto0"));
    QCOMPARE(bytes.count("\\colortbl"), qsizetype(1));
    QVERIFY(bytes.contains("{\\colortbl ;\\red255\\green0\\blue0;\\red153\\green153\\blue153;}"));
    // \pard resets the paragraph properties, so the switch that turns hyphenation off has to occur
    // as often as the reset.
    QCOMPARE(bytes.count("\\hyphpar0"), bytes.count("\\pard"));
    const lexor::rtf::document doc = stored_rules();
    QVERIFY(doc.paragraphs.size() > std::size_t(headings.size()) * 2);
    // The checks on symbol runs apply only where such a run occurs; this flag makes sure that at
    // least one did.
    bool arrow = false;
    for (const auto& p : doc.paragraphs) {
      const QString plain = qt_text(p.plain());
      QCOMPARE(p.format.left_indent, 170);
      QCOMPARE(p.format.space_after, 120);
      QCOMPARE(p.format.line_spacing, 240);
      QVERIFY(!p.format.line_multiple);
      // Compared for equality, so a body paragraph that carries the flag fails just as a heading
      // without it does.
      QCOMPARE(p.format.keep_with_next, headings.contains(plain) || plain == QStringLiteral("ЛЕКСОР"));
      for (const auto& r : p.runs) {
        QCOMPARE(r.format.spacing_twips, -5);
        const QString family = qt_text(r.format.font);
        if (r.format.symbol_font) {
          QCOMPARE(family, QStringLiteral("Wingdings"));
          QCOMPARE(qt_text(r.chars), QStringLiteral("→"));
          QVERIFY(r.format.bold);  // part of a menu path
          arrow = true;
        } else if (family == QStringLiteral("Courier New")) {
          // A substring test: the run may be the whole formula or a single T or N from the text
          // that explains it.
          QVERIFY(QStringLiteral("R=(N/T)*100 T N").contains(qt_text(r.chars)));
        } else {
          QCOMPARE(family, QStringLiteral("Arial"));
        }
        QCOMPARE(r.format.half_points, plain == QStringLiteral("ЛЕКСОР") ? 24 : 20);
        // Holds in both directions: a run ending in .txt must be in small caps and no other run
        // may be, so a file name has to end its run.
        QCOMPARE(r.format.small_caps, qt_text(r.chars).endsWith(QStringLiteral(".txt")));
      }
    }
    QVERIFY(arrow);
  }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc file is included after it;
// QTEST_MAIN supplies main() and the application object that widgets need.
QTEST_MAIN(rules_test)
#include "rules_test.moc"
