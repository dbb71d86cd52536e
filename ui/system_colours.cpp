/*
 * Derives a grey from a palette by stepping from the window colour towards the text colour until
 * it stands out enough from the window. Contrast is measured as a ratio of relative luminances.
 */
#include "ui/system_colours.h"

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

constexpr double grey_contrast = 3.5;
// The grey stays nearer the window than the text, so that it never reads as text.
constexpr double most_text = 0.75;

}  // namespace

// The order of the arguments does not matter: equal colours give 1, black and white give 21.
double contrast_ratio(const QColor& first, const QColor& second) {
  const double a = luminance(first);
  const double b = luminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor grey_text(const QPalette& palette) {
  const QColor window = palette.color(QPalette::Active, QPalette::Window);
  const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
  constexpr int steps = 64;
  QColor grey = window;
  // Black text on white stops at step 40, share 0.46875, channel value 135. If no step reaches the
  // contrast, the last one stands, at three quarters of the way to the text colour.
  for (int step = 1; step <= steps; ++step) {
    const double share = most_text * step / steps;
    grey = mix(window, text, share);
    if (contrast_ratio(grey, window) >= grey_contrast) break;
  }
  return grey;
}

}  // namespace lexor
