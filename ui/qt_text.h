#pragma once
// Small helpers shared by the windows: the program's text type in Qt's
// string type and back, the program's message box, and window placement.
#include <QString>

#include "text/text.h"

class QWidget;

namespace lexor {

inline QString to_qstring(text_view t) {
  return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}
inline text to_text(const QString& s) { return s.toStdU16String(); }

// The modal message box titled "lexor": the text, one OK button, no icon.
void show_lexor_message(QWidget* parent, const QString& message);

// Places a top-level window in the middle of its screen's free area.
void center_on_screen(QWidget* window);

}  // namespace lexor
