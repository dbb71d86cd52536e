#pragma once
// The desktop colours the layouts name by role, as Qt's palette gives them.
#include <QColor>
#include <QPalette>

namespace lexor {

// The contrast of two colours as the accessibility guidelines measure it:
// from 1 (the same) to 21 (black on white).
double contrast_ratio(const QColor& first, const QColor& second);

// The grey-text colour (the grey letter marks, the disabled input fields):
// the window text colour mixed into the window colour until it stands out
// from the window at 3.5:1, as a mid grey (128, 128, 128) does on a light window.
// A style's own disabled-text grey is often far paler than that.
QColor grey_text(const QPalette& palette);

}  // namespace lexor
