#pragma once
// The program's text type in Qt's string type and back.
#include <QString>

#include "text/text.h"

namespace lexor {

inline QString to_qstring(text_view t) {
  return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}
inline text to_text(const QString& s) { return s.toStdU16String(); }

}  // namespace lexor
