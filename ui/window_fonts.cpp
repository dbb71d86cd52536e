#include "ui/window_fonts.h"

#include <QStringList>

namespace lexor {

namespace {

QFont font_of(QStringList families, QFont::StyleHint hint, qreal points, bool bold) {
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(hint);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace

QFont arial(qreal points, bool bold) {
  return font_of({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, QFont::SansSerif, points,
                 bold);
}

QFont courier_new(qreal points, bool bold) {
  return font_of({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")}, QFont::TypeWriter,
                 points, bold);
}

QFont ms_sans_serif(qreal points, bool bold) {
  return font_of(
      {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")},
      QFont::SansSerif, points, bold);
}

QFont dialog_font() { return ms_sans_serif(8.25); }

}  // namespace lexor
