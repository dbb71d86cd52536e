#pragma once
// The fonts the window layouts name.
#include <QFont>

namespace lexor {

// The layouts' fonts: each named face where the system has it, else a face
// of the same widths, for which the layouts were drawn: Liberation Sans,
// Arimo or Nimbus Sans for "Arial" and "MS Sans Serif", Liberation Mono,
// Cousine or Nimbus Mono PS for "Courier New" and "Courier". With none of
// them the system's default face stands in, and text_fit.h fits the captions
// that it would clip.
QFont arial(qreal points, bool bold = false);
QFont courier_new(qreal points, bool bold = false);
QFont ms_sans_serif(qreal points, bool bold = false);
// "Courier": fixed pitch, 144 twips a character at 12 pt.
QFont courier(qreal points);
// The dialogs' own font: "MS Sans Serif" 8.25 pt.
QFont dialog_font();

}  // namespace lexor
