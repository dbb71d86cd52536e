#include "ui/text_fit.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <vector>

namespace lexor {

namespace {

enum class caption_kind { none, label, button, box };

caption_kind kind_of(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    const bool plain_caption =
        !label->text().isEmpty() && !label->wordWrap() && label->pixmap().isNull() && !label->movie();
    return plain_caption ? caption_kind::label : caption_kind::none;
  }
  if (const auto* button = qobject_cast<const QPushButton*>(w))
    return button->text().isEmpty() ? caption_kind::none : caption_kind::button;
  if (const auto* box = qobject_cast<const QPlainTextEdit*>(w)) {
    const bool fixed = box->isReadOnly() && box->lineWrapMode() == QPlainTextEdit::NoWrap &&
                       box->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                       box->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
    return fixed && !box->toPlainText().isEmpty() ? caption_kind::box : caption_kind::none;
  }
  return caption_kind::none;
}

// The pixels a one-line caption covers when it is drawn with the alignment
// in the place, as a label or a button lays it out.
QRectF ink_of(const QString& caption, const QFont& font, const QRectF& place, Qt::Alignment alignment) {
  const QFontMetricsF metrics(font);
  const qreal advance = metrics.horizontalAdvance(caption);
  qreal x = place.left();
  if (alignment & Qt::AlignHCenter)
    x += (place.width() - advance) / 2;
  else if (alignment & Qt::AlignRight)
    x = place.right() - advance;
  qreal top = place.top();
  if (alignment & Qt::AlignVCenter)
    top += (place.height() - metrics.height()) / 2;
  else if (alignment & Qt::AlignBottom)
    top = place.bottom() - metrics.height();
  return metrics.tightBoundingRect(caption).translated(x, top + metrics.ascent());
}

// The glyphs' boxes are whole pixels, rounded outwards: one pixel over an
// edge holds no more than the smoothing of the glyph.
bool within(const QRectF& ink, const QRectF& bounds) { return bounds.adjusted(-1, -1, 1, 1).contains(ink); }

bool label_fits(const QLabel* label, const QFont& font) {
  const QString caption = label->text();
  const int margin = label->margin();
  const QRectF place = QRectF(label->contentsRect()).adjusted(margin, margin, -margin, -margin);
  if (caption.contains(QLatin1Char('\n'))) {
    const QFontMetricsF metrics(font);
    const QRectF needed = metrics.boundingRect(place, static_cast<int>(label->alignment()), caption);
    return within(needed, QRectF(label->rect()));
  }
  return within(ink_of(caption, font, place, label->alignment()), QRectF(label->rect()));
}

bool button_fits(const QPushButton* button, const QFont& font) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  // The caption stays off the bevel, by a pixel on each side.
  const QRectF place = QRectF(button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button))
                           .adjusted(1, 0, -1, 0);
  return within(ink_of(button->text(), font, place, Qt::AlignCenter), place);
}

// Every line of a fixed box, each line as high as the font's lines.
bool box_fits(const QPlainTextEdit* box, const QFont& font) {
  const QFontMetricsF metrics(font);
  const QStringList lines = box->toPlainText().split(QLatin1Char('\n'));
  qreal width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  const qreal height = static_cast<qreal>(lines.size()) * metrics.height();
  const qreal margin = box->document()->documentMargin();
  const QRect view = box->contentsRect();
  return width + 2 * margin <= view.width() && height + 2 * margin <= view.height();
}

bool fits(const QWidget* w, const QFont& font) {
  switch (kind_of(w)) {
    case caption_kind::label: return label_fits(static_cast<const QLabel*>(w), font);
    case caption_kind::button: return button_fits(static_cast<const QPushButton*>(w), font);
    case caption_kind::box: return box_fits(static_cast<const QPlainTextEdit*>(w), font);
    case caption_kind::none: break;
  }
  return true;
}

// How many rows of pixels the label lacks for its caption: below it, or
// above and below it alike when it centres its caption vertically.
int rows_lacking(const QLabel* label) {
  // A label that its program fills later is measured with a tall and a deep letter.
  const QString caption = label->text().isEmpty() ? QStringLiteral("Йу") : label->text();
  const QRectF ink = ink_of(caption, label->font(), QRectF(label->contentsRect()), label->alignment());
  const qreal below = ink.bottom() - label->height();
  const qreal above = -ink.top();
  const qreal over = label->alignment() & Qt::AlignVCenter ? 2 * std::max(above, below) : below;
  return over > 0.25 ? static_cast<int>(std::ceil(over)) : 0;
}

// Lets a label that is too low for its line grow into the free room below
// it (and above it, when its text is centred vertically).
void take_free_room(QLabel* label) {
  QWidget* parent = label->parentWidget();
  if (!parent) return;
  const int lacking = rows_lacking(label);
  if (lacking <= 0) return;

  const QRect here = label->geometry();
  int above = here.top();
  int below = parent->height() - here.bottom() - 1;
  for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other == label || !other->isVisibleTo(parent)) continue;
    // Neighbours on the label's own row, and those that only touch its
    // sides where the twips were rounded, leave the rows above and below free.
    const QRect there = other->geometry();
    if (std::min(there.right(), here.right()) - std::max(there.left(), here.left()) < 2) continue;
    if (there.top() > here.top()) below = std::min(below, there.top() - here.bottom() - 1);
    if (there.bottom() < here.bottom()) above = std::min(above, here.top() - there.bottom() - 1);
  }
  int up = 0;
  if (label->alignment() & Qt::AlignVCenter) up = std::min((lacking + 1) / 2, std::max(above, 0));
  const int down = std::min(lacking - up, std::max(below, 0));
  label->setGeometry(here.adjusted(0, -up, 0, down));
}

struct font_group {
  QFont font;
  std::vector<QWidget*> deciding;
  std::vector<QWidget*> following;
};

bool all_fit(const std::vector<QWidget*>& controls, const QFont& font) {
  return std::all_of(controls.begin(), controls.end(), [&font](const QWidget* w) { return fits(w, font); });
}

}  // namespace

bool text_fits(const QWidget* control) { return fits(control, control->font()); }

QRect caption_ink(const QWidget* control) {
  QRectF ink;
  if (const auto* label = qobject_cast<const QLabel*>(control);
      label && kind_of(label) == caption_kind::label) {
    const int margin = label->margin();
    const QRectF place = QRectF(label->contentsRect()).adjusted(margin, margin, -margin, -margin);
    const QFontMetricsF metrics(label->font());
    ink = label->text().contains(QLatin1Char('\n'))
              ? metrics.boundingRect(place, static_cast<int>(label->alignment()), label->text())
              : ink_of(label->text(), label->font(), place, label->alignment());
  } else if (const auto* button = qobject_cast<const QPushButton*>(control);
             button && kind_of(button) == caption_kind::button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRectF place = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    ink = ink_of(button->text(), button->font(), place, Qt::AlignCenter);
  } else {
    return {};
  }
  // A label or a button draws nothing outside its own rectangle.
  return ink.toAlignedRect() & control->rect();
}

void show_whole(QLabel* label, const QString& caption, const QFont& drawn) {
  label->setText(caption);
  QFont font = drawn;
  const qreal size = drawn.pointSizeF();
  if (size > 0)
    for (qreal smaller = size - 0.25; !fits(label, font) && smaller >= size * 0.6; smaller -= 0.25)
      font.setPointSizeF(smaller);
  label->setFont(font);
  const bool cut = !fits(label, font);
  if (cut) {
    const QFontMetricsF metrics(font);
    // The ellipsis's own ink may stand a little beyond its advance.
    for (qreal room = label->contentsRect().width() - 2 * label->margin(); room > 0 && !fits(label, font);
         room -= 1)
      label->setText(metrics.elidedText(caption, Qt::ElideRight, room));
  }
  label->setToolTip(cut ? caption : QString());
  // Empty: the name is the text the label shows.
  label->setAccessibleName(cut ? caption : QString());
}

void fit_texts(QWidget* window, const QList<const QWidget*>& changing) {
  std::vector<font_group> groups;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    const bool follows = changing.contains(w);
    const caption_kind kind = kind_of(w);
    if (kind == caption_kind::none && !follows) continue;
    if (auto* label = qobject_cast<QLabel*>(w); label && (kind == caption_kind::label || follows))
      take_free_room(label);
    auto group =
        std::find_if(groups.begin(), groups.end(), [&w](const font_group& g) { return g.font == w->font(); });
    if (group == groups.end()) group = groups.insert(groups.end(), font_group{w->font(), {}, {}});
    (follows ? group->following : group->deciding).push_back(w);
  }

  for (const font_group& group : groups) {
    if (all_fit(group.deciding, group.font)) continue;
    const qreal drawn = group.font.pointSizeF();
    if (drawn <= 0) continue;
    // Below three fifths of the drawn size a caption would be harder to read
    // than clipped; no face of the desktop is that much wider.
    QFont smaller = group.font;
    for (qreal size = drawn - 0.25; size >= drawn * 0.6; size -= 0.25) {
      smaller.setPointSizeF(size);
      if (all_fit(group.deciding, smaller)) break;
    }
    for (QWidget* w : group.deciding) w->setFont(smaller);
    for (QWidget* w : group.following) w->setFont(smaller);
  }
}

}  // namespace lexor
