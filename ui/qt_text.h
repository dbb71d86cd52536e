#pragma once
// Small helpers shared by the windows: the program's text type in Qt's
// string type and back, the program's message box, fonts, labels and
// window placement.
#include <QFont>
#include <QRect>
#include <QString>

#include "text/text.h"

class QLabel;
class QWidget;

namespace lexor {

inline QString to_qstring(text_view t) {
  return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}
inline text to_text(const QString& s) { return s.toStdU16String(); }

// The modal message box titled "lexor": the text, one OK button, no icon.
void show_lexor_message(QWidget* parent, const QString& message);

// The layouts' fonts: each named face where the system has it, else a face
// of the same widths (Liberation Sans for "Arial" and "MS Sans Serif",
// Liberation Mono for "Courier New"), for which the layouts were drawn; the
// wider default sans face would clip labels.
QFont arial(qreal points, bool bold = false);
QFont courier_new(qreal points, bool bold = false);
QFont ms_sans_serif(qreal points, bool bold = false);
// The dialogs' own font: "MS Sans Serif" 8.25 pt.
QFont dialog_font();

// A label of a layout: its object name, text and place; its font is the
// window's unless the caller sets one.
QLabel* place_label(QWidget* parent, const char* name, const QString& caption, QRect place,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// Places a top-level window in the middle of its screen's free area.
void center_on_screen(QWidget* window);

}  // namespace lexor
