/*
 * Rebuilds a parsed RTF document inside a Qt text document, through one cursor that moves forward
 * from the start. Each paragraph becomes a text block, and each of its runs is inserted with a
 * character format built for it alone. The last named text font is carried from run to run, across
 * paragraph ends too, so that symbol runs can borrow it.
 */
#include "ui/rtf_document.h"

#include <QColor>
#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <algorithm>

#include "ui/qt_strings.h"
#include "ui/twips.h"

namespace lexor {
namespace {

// Twips to the document's 96-dpi pixels; outsized values are cut to a page.
qreal pixels(int twips) { return twips_in_pixels(std::clamp(twips, -20000, 20000)); }

QTextBlockFormat block_format(const rtf::paragraph_format& p) {
  QTextBlockFormat f;
  f.setLeftMargin(pixels(p.left_indent));
  f.setRightMargin(pixels(p.right_indent));
  f.setTextIndent(pixels(p.first_indent));
  f.setTopMargin(pixels(p.space_before));
  f.setBottomMargin(pixels(p.space_after));
  // With line_multiple set, 240 is single spacing: 360 gives 150 percent, and the cap of 2400
  // gives 1000. Without it a positive value is a minimum height. A negative value is an exact
  // height either way: -300 fixes lines at 20 pixels. Zero leaves Qt's default.
  if (p.line_multiple && p.line_spacing > 0) {
    f.setLineHeight(std::min(p.line_spacing, 2400) * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
  } else if (p.line_spacing > 0) {
    f.setLineHeight(pixels(p.line_spacing), QTextBlockFormat::MinimumHeight);
  } else if (p.line_spacing < 0) {
    f.setLineHeight(pixels(-p.line_spacing), QTextBlockFormat::FixedHeight);
  }
  switch (p.align) {
    case rtf::alignment::left: f.setAlignment(Qt::AlignLeft); break;
    case rtf::alignment::centre: f.setAlignment(Qt::AlignHCenter); break;
    case rtf::alignment::right: f.setAlignment(Qt::AlignRight); break;
    case rtf::alignment::justify: f.setAlignment(Qt::AlignJustify); break;
  }
  if (p.keep_with_next) f.setProperty(keep_with_next_property, true);
  return f;
}

// A symbol-font run already holds Unicode arrows, so it keeps the family of
// the text around it rather than asking for a font the system may lack.
QTextCharFormat char_format(const rtf::char_format& c, const QString& text_family) {
  QTextCharFormat f;
  // Stays empty while no named text font has come up; the document's default font then applies.
  const QString family = c.symbol_font || c.font.empty() ? text_family : to_qstring(c.font);
  if (!family.isEmpty()) f.setFontFamilies({family});
  // Half-points: 24 gives 12 pt. The lower bound keeps the size above zero, as Qt requires.
  f.setFontPointSize(std::clamp(c.half_points, 2, 3276) / 2.0);
  f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(c.italic);
  f.setFontUnderline(c.underline);
  f.setFontCapitalization(c.small_caps ? QFont::SmallCaps : QFont::MixedCase);
  if (c.colour) f.setForeground(QColor(c.colour->red, c.colour->green, c.colour->blue));
  if (c.spacing_twips != 0) {
    f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    f.setFontLetterSpacing(std::clamp(pixels(c.spacing_twips), -20.0, 20.0));
  }
  return f;
}

}  // namespace

void fill_text_document(QTextDocument& target, const rtf::document& source) {
  target.clear();
  QTextCursor cursor(&target);
  QString text_family;
  bool first = true;
  for (const rtf::paragraph& p : source.paragraphs) {
    const QTextBlockFormat block = block_format(p.format);
    // A cleared document still holds one empty block; inserting another for the first paragraph
    // would leave a blank line on top.
    if (first)
      cursor.setBlockFormat(block);
    else
      cursor.insertBlock(block);
    first = false;
    for (const rtf::run& r : p.runs) {
      if (!r.format.symbol_font && !r.format.font.empty()) text_family = to_qstring(r.format.font);
      const QTextCharFormat chars = char_format(r.format, text_family);
      // Without this the new block would keep the character format carried over from the previous
      // paragraph.
      if (&r == &p.runs.front()) cursor.setBlockCharFormat(chars);
      cursor.insertText(to_qstring(r.chars), chars);
    }
  }
}

}  // namespace lexor
