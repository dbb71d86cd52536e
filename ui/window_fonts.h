#pragma once
// The fonts the window layouts name.
#include <QFont>

namespace lexor {

// The layouts' fonts: each named face where the system has it, else a face
// of the same widths (Liberation Sans for "Arial" and "MS Sans Serif",
// Liberation Mono for "Courier New"), for which the layouts were drawn; the
// wider default sans face would clip labels.
QFont arial(qreal points, bool bold = false);
QFont courier_new(qreal points, bool bold = false);
QFont ms_sans_serif(qreal points, bool bold = false);
// The dialogs' own font: "MS Sans Serif" 8.25 pt.
QFont dialog_font();

}  // namespace lexor
