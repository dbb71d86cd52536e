#pragma once
// Captions that fit their places. The layouts were drawn for faces of known
// widths (window_fonts.h); on a system that has none of them a caption can be
// wider or taller than the place the layout gives it, and would be clipped.
#include <QList>

class QFont;
class QLabel;
class QRect;
class QString;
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

// Puts a caption that the program sets later (a player's name) into the
// label whole: in the font `drawn` when it fits, else in that font made
// smaller by quarter points down to three fifths of its size; a caption still
// too wide is cut at its end with an ellipsis, and then the label's tooltip
// and its name for screen readers hold it whole.
void show_whole(QLabel* label, const QString& caption, const QFont& drawn);

// True when the control's caption shows whole in its place; controls without
// a fixed caption count as fitting.
bool text_fits(const QWidget* control);

// The pixels that a label's or a push button's caption covers, in the
// control's own coordinates, as far as its place lets it show; empty for a
// control without a caption.
QRect caption_ink(const QWidget* control);

}  // namespace lexor
