#include "ui/system_colours.h"

#include <QAbstractButton>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace lexor {

namespace {

// Undoes the sRGB curve, because the luminance weights apply to linear light.
double linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

QColor mix(const QColor& from, const QColor& to, double share) {
  const auto channel = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
  const QColor f = from.toRgb();
  const QColor t = to.toRgb();
  return {channel(f.red(), t.red()), channel(f.green(), t.green()), channel(f.blue(), t.blue())};
}

double contrast(const QColor& first, const QColor& second) {
  const double a = luminance(first);
  const double b = luminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

constexpr double grey_contrast = 3.5;
// The grey stays nearer the ground than the text, so that it never reads as text.
constexpr double most_text = 0.75;

// The text colour mixed into the ground until it stands out from it at 3.5:1.
QColor grey_between(const QColor& ground, const QColor& text) {
  constexpr int steps = 64;
  QColor grey = ground;
  for (int step = 1; step <= steps; ++step) {
    const double share = most_text * step / steps;
    grey = mix(ground, text, share);
    if (contrast(grey, ground) >= grey_contrast) break;
  }
  return grey;
}

}  // namespace

double contrast_ratio(const QColor& first, const QColor& second) { return contrast(first, second); }

QColor grey_text(const QPalette& palette) {
  return grey_between(palette.color(QPalette::Active, QPalette::Window),
                      palette.color(QPalette::Active, QPalette::WindowText));
}

QColor grey_on_box(const QPalette& palette) {
  return grey_between(palette.color(QPalette::Active, QPalette::Base),
                      palette.color(QPalette::Active, QPalette::Text));
}

QColor mark_on_box(const QPalette& palette) {
  const QColor ground = palette.color(QPalette::Active, QPalette::Base);
  const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
  const QColor text = palette.color(QPalette::Active, QPalette::Text);
  constexpr int steps = 64;
  QColor mark = highlight;
  for (int step = 1; step <= steps && contrast(mark, ground) < grey_contrast; ++step)
    mark = mix(highlight, text, static_cast<double>(step) / steps);
  return mark;
}

void show_hint_in_grey(QWidget* box) {
  QPalette colours = box->palette();
  const QColor grey = grey_on_box(colours);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    colours.setColor(group, QPalette::PlaceholderText, grey);
  box->setPalette(colours);
}

namespace {

// The circle of an option button and the box of a check box: the style's
// own edge is often a shade of the window colour that a dark window swallows.
class grey_edge_style : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const bool circle = element == PE_IndicatorRadioButton;
    if (!circle && element != PE_IndicatorCheckBox) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    const QPalette& colours = option->palette;
    const bool focused = (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    const bool enabled = option->state & State_Enabled;
    const QColor text = colours.color(QPalette::Active, QPalette::Text);
    QColor ground = colours.color(QPalette::Active, QPalette::Base);
    if (option->state & State_Sunken) ground = mix(ground, text, 0.15);
    QColor edge = focused ? colours.color(QPalette::Active, QPalette::Highlight) : grey_text(colours);
    QColor mark = text;
    if (!enabled) {
      edge = mix(colours.color(QPalette::Active, QPalette::Window), edge, 0.5);
      mark = mix(ground, mark, 0.5);
    }
    const int side = std::min(option->rect.width(), option->rect.height());
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(option->rect).center());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(ground);
    if (circle) {
      painter->setPen(QPen(edge, 1.25));
      painter->drawEllipse(box.adjusted(0.75, 0.75, -0.75, -0.75));
    } else {
      // The edge on whole pixels, as sharp as the grey letters.
      painter->setPen(QPen(edge, 1));
      painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 1, 1);
    }
    if (circle && (option->state & State_On)) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(mark);
      const qreal inset = side * 0.3;
      painter->drawEllipse(box.adjusted(inset, inset, -inset, -inset));
    } else if (!circle && (option->state & State_NoChange)) {
      painter->setPen(QPen(mark, side * 0.12, Qt::SolidLine, Qt::RoundCap));
      painter->drawLine(QPointF(box.left() + side * 0.28, box.center().y()),
                        QPointF(box.right() - side * 0.28, box.center().y()));
    } else if (!circle && (option->state & State_On)) {
      painter->setPen(QPen(mark, side * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter->setBrush(Qt::NoBrush);
      const QPointF tick[] = {{box.left() + side * 0.25, box.top() + side * 0.52},
                              {box.left() + side * 0.43, box.top() + side * 0.70},
                              {box.left() + side * 0.76, box.top() + side * 0.32}};
      painter->drawPolyline(tick, 3);
    }
    painter->restore();
  }
};

}  // namespace

void draw_edge_in_grey(QAbstractButton* button) {
  auto* style = new grey_edge_style;
  style->setParent(button);
  button->setStyle(style);
}

}  // namespace lexor
