#include "ui/window_fonts.h"

#include <QStringList>

namespace lexor {

namespace {

// Faces of Arial's widths, then of Courier's, as the desktop's font packages
// name them.
const QStringList arial_widths = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                  QStringLiteral("Nimbus Sans"), QStringLiteral("Nimbus Sans L")};
const QStringList courier_widths = {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                                    QStringLiteral("Nimbus Mono PS"), QStringLiteral("Nimbus Mono L")};

QFont font_of(const QStringList& families, QFont::StyleHint hint, qreal points, bool bold) {
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(hint);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace

QFont arial(qreal points, bool bold) {
  return font_of(QStringList{QStringLiteral("Arial")} + arial_widths, QFont::SansSerif, points, bold);
}

QFont courier_new(qreal points, bool bold) {
  return font_of(QStringList{QStringLiteral("Courier New")} + courier_widths, QFont::TypeWriter, points,
                 bold);
}

QFont ms_sans_serif(qreal points, bool bold) {
  return font_of(
      QStringList{QStringLiteral("MS Sans Serif")} + arial_widths + QStringList{QStringLiteral("Arial")},
      QFont::SansSerif, points, bold);
}

QFont courier(qreal points) {
  // The system's "Courier" is often a face without Cyrillic letters; the
  // faces of its widths that have them come first.
  QFont font = font_of(courier_widths + QStringList{QStringLiteral("Courier New"), QStringLiteral("Courier")},
                       QFont::TypeWriter, points, false);
  font.setFixedPitch(true);
  return font;
}

QFont dialog_font() { return ms_sans_serif(8.25); }

}  // namespace lexor
