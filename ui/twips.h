#pragma once
// Window layouts are drawn up in twips: 15 twips make one pixel at 96 dots per
// inch. Qt's logical pixels are 96-dpi pixels, scaled by the platform on
// denser screens, so one conversion serves every screen.
#include <QRect>
#include <QSize>

namespace lexor {

constexpr int twips_per_pixel = 15;

// Twips in pixels, exactly: for distances in documents.
constexpr qreal twips_in_pixels(qreal value) { return value / twips_per_pixel; }
// Twips to the nearest whole pixel: for the places and sizes of controls.
constexpr int twips(int value) { return (value + twips_per_pixel / 2) / twips_per_pixel; }
inline QRect twips_rect(int left, int top, int width, int height) {
  return {twips(left), twips(top), twips(width), twips(height)};
}
inline QSize twips_size(int width, int height) { return {twips(width), twips(height)}; }

}  // namespace lexor
