/*
 * Draws one series of numbers as bars or as a line, and offers the same values as tooltips and as
 * a spoken description. set_series replaces the data, rewrites the description and schedules a
 * repaint; painting and tooltips then read the stored series. Both take their geometry from
 * plot_area, computed afresh from the current size, font and scale, so the value under the pointer
 * is the one drawn there. The vertical scale starts at zero and ends at scale_top.
 */
#include "ui/chart.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "ui/system_colours.h"

namespace lexor {
namespace {

// A screen reader reads the widget as a chart, with the description that
// holds its values.
QAccessibleInterface* chart_interface(const QString& key, QObject* object) {
  // Qt passes the class name from the meta-object as the key, so this string must follow any
  // renaming of the class or its namespace.
  if (key == QLatin1String("lexor::chart") && object && object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
  // Null lets Qt go on to its other factories, as this one is asked about unrelated objects too.
  return nullptr;
}

// The points shown one by one at the end of a line's summary.
constexpr std::size_t last_points_spoken = 10;

// Within 1e-9 of an integer the decimals are dropped, so 2.9999999999 gives "3"; otherwise one
// decimal is kept, and 2.04 gives "2.0".
QString number_text(double value) {
  return std::abs(value - std::round(value)) < 1e-9
             ? QString::number(static_cast<long long>(std::round(value)))
             : QString::number(value, 'f', 1);
}

}  // namespace

// Picks the Russian plural form. 11 to 14 are tested before the last digit: 21 takes `one` and 22
// `few`, but 11 and 112 take `many`. The words are UTF-8 bytes.
QString count_of(long long n, const char* one, const char* few, const char* many) {
  const long long tens = n % 100;
  const long long units = n % 10;
  const char* word = (tens >= 11 && tens <= 14)   ? many
                     : units == 1                 ? one
                     : (units >= 2 && units <= 4) ? few
                                                  : many;
  return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(word);
}

chart::chart(kind shape, const QString& name, QWidget* parent) : QWidget(parent), shape_(shape) {
  // A function-local static is initialised once, so the factory is installed with the first chart
  // and not again for later ones.
  static const bool installed = [] {
    QAccessible::installFactory(chart_interface);
    return true;
  }();
  (void)installed;
  setAccessibleName(name);
  setAccessibleDescription(summary());
  // Qt no longer clears the background for this widget, so paintEvent has to fill the whole
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void chart::set_series(chart_series series) {
  series_ = std::move(series);
  // The description is stored text, not computed on request, so it has to be renewed with the
  // series.
  setAccessibleDescription(summary());
  update();
}

QString chart::summary() const {
  const std::vector<double>& values = series_.values;
  if (values.empty()) return QStringLiteral("нет данных");
  QStringList parts;
  if (shape_ == kind::bars) {
    for (std::size_t i = 0; i < values.size(); ++i) parts << series_.spoken(i);
    return parts.join(QStringLiteral("; "));
  }
  // The early return for an empty series is what allows these iterators, and values.back(), to be
  // dereferenced.
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  QString text = count_of(static_cast<long long>(values.size()), "точка", "точки", "точек") +
                 QStringLiteral(", от %1 до %2, последнее %3")
                     .arg(number_text(*low), number_text(*high), number_text(values.back()));
  // With 25 values `from` is 15 and points 15 to 24 are spoken; with ten or fewer it is 0 and the
  // whole line is read out.
  const std::size_t from = values.size() > last_points_spoken ? values.size() - last_points_spoken : 0;
  for (std::size_t i = from; i < values.size(); ++i) parts << series_.spoken(i);
  text +=
      (from > 0 ? QStringLiteral(". Последние: ") : QStringLiteral(". ")) + parts.join(QStringLiteral("; "));
  return text;
}

QSize chart::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return {metrics.averageCharWidth() * 44, metrics.height() * 9};
}

QSize chart::minimumSizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return {metrics.averageCharWidth() * 24, metrics.height() * 6};
}

// The series' own top is a minimum that larger values raise: a top of 100 with a value of 120
// gives 120. The result is above zero because paintEvent divides by it; a series of zeros gets 1.
double chart::scale_top() const {
  double top = series_.top;
  for (const double v : series_.values) top = std::max(top, v);
  return top > 0 ? top : 1;
}

// The left margin holds the top value's label, the bottom one the line of labels under the plot.
QRectF chart::plot_area() const {
  const QFontMetricsF metrics(font());
  const double left = metrics.horizontalAdvance(number_text(scale_top())) + metrics.averageCharWidth() * 1.5;
  const double line = metrics.height();
  return QRectF(QPointF(left, line * 0.8),
                QPointF(width() - metrics.averageCharWidth() * 1.5, height() - line * 1.4));
}

// Index of the value at a widget x, or -1 when there is none. A bar owns its whole slot, while a
// line takes the nearest point: with five values, 0.19 of the way across is bar 0 but point 1.
int chart::value_at(int x) const {
  if (series_.values.empty()) return -1;
  const QRectF area = plot_area();
  const auto n = static_cast<double>(series_.values.size());
  if (x < area.left() - 1 || x > area.right() + 1) return -1;
  const double at = (x - area.left()) / std::max(area.width(), 1.0);
  double index = 0;
  if (shape_ == kind::bars)
    index = std::floor(at * n);
  else
    index = series_.values.size() == 1 ? 0 : std::round(at * (n - 1));
  // At the right edge floor(at * n) reaches n, one past the last bar.
  return static_cast<int>(std::clamp(index, 0.0, n - 1));
}

bool chart::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = value_at(help->pos().x());
    if (index >= 0)
      QToolTip::showText(help->globalPos(), series_.spoken(static_cast<std::size_t>(index)), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

void chart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette& colours = palette();
  painter.fillRect(rect(), colours.color(QPalette::Base));
  painter.setPen(colours.color(QPalette::Mid));
  // Half a pixel inwards puts the one-pixel frame on pixel centres, so antialiasing does not smear
  // it over two.
  painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  const QColor ink = colours.color(QPalette::Text);
  const QColor mark = mark_on_box(colours);
  painter.setFont(font());
  const std::vector<double>& values = series_.values;
  if (values.empty()) {
    painter.setPen(ink);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Нет данных"));
    return;
  }

  const QRectF area = plot_area();
  const QFontMetricsF metrics(font());
  const double top = scale_top();
  const auto y_of = [&](double value) { return area.bottom() - value / top * area.height(); };

  // The scale: its lowest and highest values, a grid line at each and halfway.
  QColor grid = colours.color(QPalette::Mid);
  painter.setPen(QPen(grid, 0));
  for (const double at : {0.0, top / 2, top})
    painter.drawLine(QPointF(area.left(), y_of(at)), QPointF(area.right(), y_of(at)));
  painter.setPen(ink);
  const double label_width = area.left() - metrics.averageCharWidth() * 0.5;
  for (const double at : {0.0, top}) {
    const QRectF where(0, y_of(at) - metrics.height() / 2, label_width, metrics.height());
    painter.drawText(where, Qt::AlignRight | Qt::AlignVCenter, number_text(at));
  }

  const auto n = values.size();
  const QRectF labels(area.left(), area.bottom() + metrics.height() * 0.2, area.width(), metrics.height());
  if (shape_ == kind::bars) {
    const double slot = area.width() / static_cast<double>(n);
    // Each label where it fits, else every second, third ... one.
    double widest = 0;
    for (std::size_t i = 0; i < n; ++i)
      widest = std::max(widest, metrics.horizontalAdvance(series_.label(i)));
    // A widest label of 50 with a character width of 6 and slots of 20 gives ceil(2.8) = 3, so
    // bars 0, 3, 6 are labelled.
    const auto every =
        static_cast<std::size_t>(std::max(1.0, std::ceil((widest + metrics.averageCharWidth()) / slot)));
    for (std::size_t i = 0; i < n; ++i) {
      const double left = area.left() + slot * static_cast<double>(i);
      const double height = values[i] / top * area.height();
      const QRectF bar(left + slot * 0.15, area.bottom() - height, slot * 0.7, height);
      painter.fillRect(bar, mark);
      if (i % every == 0) {
        painter.setPen(ink);
        // The box is three slots wide and centred on the bar, leaving room for a label wider than
        // its slot.
        painter.drawText(QRectF(left - slot, labels.top(), slot * 3, labels.height()),
                         Qt::AlignHCenter | Qt::AlignTop, series_.label(i));
      }
    }
    return;
  }

  // The line: one point a value, or where there are more values than
  // pixels, the lowest and highest of each column of pixels.
  const auto x_of = [&](std::size_t i) {
    // A single point stands in the middle; the general formula would divide by zero.
    return n == 1 ? area.center().x()
                  : area.left() + area.width() * static_cast<double>(i) / static_cast<double>(n - 1);
  };
  QPainterPath path;
  const auto columns = static_cast<std::size_t>(std::max(1.0, area.width()));
  if (n <= 2 * columns) {
    path.moveTo(x_of(0), y_of(values[0]));
    for (std::size_t i = 1; i < n; ++i) path.lineTo(x_of(i), y_of(values[i]));
  } else {
    std::size_t i = 0;
    for (std::size_t column = 0; column < columns && i < n; ++column) {
      // Multiplying first spreads the remainder: 1000 values over 300 columns end at 3, 6, 10, 13,
      // and the last column ends exactly at n.
      const std::size_t end = std::max(i + 1, (column + 1) * n / columns);
      double low = values[i], high = low;
      for (std::size_t j = i; j < end && j < n; ++j) {
        low = std::min(low, values[j]);
        high = std::max(high, values[j]);
      }
      const double x = area.left() + static_cast<double>(column);
      if (column == 0)
        path.moveTo(x, y_of(values[i]));
      else
        path.lineTo(x, y_of(values[i]));
      // Going through the low and high keeps narrow spikes visible; ending on the column's last
      // value joins the next column where the data really continues.
      path.lineTo(x, y_of(low));
      path.lineTo(x, y_of(high));
      path.lineTo(x, y_of(values[std::min(end, n) - 1]));
      i = end;
    }
  }
  painter.setPen(QPen(mark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // With a brush set, drawPath would also fill the shape between the line's ends.
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  if (n <= 40) {
    painter.setBrush(mark);
    for (std::size_t i = 0; i < n; ++i) painter.drawEllipse(QPointF(x_of(i), y_of(values[i])), 2.5, 2.5);
  }
  painter.setPen(ink);
  painter.drawText(labels, Qt::AlignLeft | Qt::AlignTop, series_.label(0));
  // A single value is labelled once, not at both ends.
  if (n > 1) painter.drawText(labels, Qt::AlignRight | Qt::AlignTop, series_.label(n - 1));
}

}  // namespace lexor
