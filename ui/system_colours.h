#pragma once
// The desktop colours the layouts name by role, as Qt's palette gives them.
#include <QColor>
#include <QPalette>

class QAbstractButton;
class QWidget;

namespace lexor {

// The contrast of two colours as the accessibility guidelines measure it:
// from 1 (the same) to 21 (black on white).
double contrast_ratio(const QColor& first, const QColor& second);

// The grey-text colour (the grey letter marks, the disabled input fields):
// the window text colour mixed into the window colour until it stands out
// from the window at 3.5:1, as a mid grey (128, 128, 128) does on a light window.
// A style's own disabled-text grey is often far paler than that.
QColor grey_text(const QPalette& palette);

// The same grey for what stands on a text box's ground (the hint a box shows
// while it is empty): the text colour mixed into the box's colour until it
// stands out from it at 3.5:1. A style's own hint colour can be all but
// invisible on a dark ground.
QColor grey_on_box(const QPalette& palette);

// The colour of what a chart draws on a text box's ground (its bars, its
// line): the highlight colour where it stands out from the box at 3.5:1, as
// the grey marks do, else mixed toward the text colour until it does. A dark
// scheme's highlight is often a deep blue that a dark box all but swallows.
QColor mark_on_box(const QPalette& palette);

// Gives the box's hint (placeholder text) the grey of grey_on_box.
void show_hint_in_grey(QWidget* box);

// Draws an option button's circle or a check box's box as the grey marks
// are drawn: its edge in grey_text, so that it stands out from the window in
// a dark palette too, its ground in the box colour and its mark (the dot, the
// tick) in the text colour.
void draw_edge_in_grey(QAbstractButton* button);

}  // namespace lexor
