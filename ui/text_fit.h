#pragma once
// Captions that fit their places. The layouts were drawn for faces of known
// widths (window_fonts.h); on a system that has none of them a caption can be
// wider or taller than the place the layout gives it, and would be clipped.
#include <QList>

class QWidget;

namespace lexor {

// Fits the captions of a window's labels, buttons and fixed text boxes (read
// only, no scroll bars, no wrapping). A label too low for its line first takes
// the free room below it (half above, half below when it is centred
// vertically). Then, for each font that a caption too large for its place
// uses, the point size goes down in quarter points until every caption in
// that font fits, so that captions alike stay alike. Captions that fit keep
// their font: with the faces the layouts were drawn for nothing changes.
// `changing` are controls whose text the program sets later (a name, a path):
// they take the size of their font's group but do not decide it.
void fit_texts(QWidget* window, const QList<const QWidget*>& changing = {});

// True when the control's caption shows whole in its place; controls without
// a fixed caption count as fitting.
bool text_fits(const QWidget* control);

}  // namespace lexor
