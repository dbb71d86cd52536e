#include "ui/window_fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>
#include <QStringList>

namespace lexor {

namespace {

// Faces of Arial's widths, then of Courier's, as the desktop's font packages
// name them.
const QStringList arial_widths = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                  QStringLiteral("Nimbus Sans"), QStringLiteral("Nimbus Sans L")};
const QStringList courier_widths = {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                                    QStringLiteral("Nimbus Mono PS"), QStringLiteral("Nimbus Mono L")};

// The font database's families, in lower case, without their foundries.
const QSet<QString>& installed_families() {
  static const QSet<QString> installed = [] {
    QSet<QString> names;
    for (QString name : QFontDatabase::families()) {
      if (const qsizetype foundry = name.indexOf(QLatin1String(" [")); foundry > 0) name.truncate(foundry);
      names.insert(name.toLower());
    }
    return names;
  }();
  return installed;
}

// The faces are taken in the order listed, the first that the system has
// winning; when the first listed is missing, the toolkit would first ask the
// font configuration for the faces that stand in for it (some milliseconds
// per font at every start) and then take the next listed one all the same.
// The missing ones before the first the system has are left out, so that
// the same face is drawn without that question. With none of them the list
// stays whole, and the font configuration chooses as it would.
QStringList from_first_installed(const QStringList& families) {
  if (!QGuiApplication::instance()) return families;
  const QSet<QString>& installed = installed_families();
  for (qsizetype i = 0; i < families.size(); ++i)
    if (installed.contains(families[i].toLower())) return families.mid(i);
  return families;
}

QFont font_of(const QStringList& families, QFont::StyleHint hint, qreal points, bool bold) {
  QFont font;
  font.setFamilies(from_first_installed(families));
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
