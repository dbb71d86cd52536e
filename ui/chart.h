#pragma once
// A small chart drawn with QPainter: bars (how many games needed each number
// of questions) or a line (the rating after each game). Its colours are the
// palette's, so it reads in light and dark palettes alike; its text is in the
// widget's font. Every value is readable without the picture: the bar or
// point under the mouse in a tooltip, all of them in summary() and in the
// accessible description that a screen reader reads.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace lexor {

// The values of a chart, in order, with their texts made only when asked
// for (a rating line may have a hundred thousand points).
struct chart_series {
  std::vector<double> values;
  std::function<QString(std::size_t)> label;   // under bar i ("5"); a line labels its ends
  std::function<QString(std::size_t)> spoken;  // value i in words ("5 вопросов: 3 игры")
  double top = 0;  // the top of the scale (100 for a rating); 0 takes the largest value
};

class chart : public QWidget {
  Q_OBJECT
 public:
  enum class kind { bars, line };

  // name: what the chart shows, its accessible name.
  chart(kind shape, const QString& name, QWidget* parent = nullptr);

  void set_series(chart_series series);
  const chart_series& series() const { return series_; }

  // The values in words: every bar's, or for a line the number of points,
  // the lowest, highest and last values and the last points one by one.
  // Also the accessible description.
  QString summary() const;
  // The index of the bar or point drawn at x, or -1.
  int value_at(int x) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRectF plot_area() const;
  double scale_top() const;

  kind shape_;
  chart_series series_;
};

// "1 игра", "2 игры", "5 игр": a count with the Russian noun form it takes.
QString count_of(long long n, const char* one, const char* few, const char* many);

}  // namespace lexor
