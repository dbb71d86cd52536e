#include "ui/qt_text.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace lexor {

void show_lexor_message(QWidget* parent, const QString& message) {
  QMessageBox box(parent);
  box.setObjectName(QStringLiteral("lexor_message"));
  box.setWindowTitle(QStringLiteral("lexor"));
  box.setIcon(QMessageBox::NoIcon);
  box.setTextFormat(Qt::PlainText);
  box.setText(message);
  box.setStandardButtons(QMessageBox::Ok);
  // Some styles put a tick picture on the button; the box shows words only.
  if (auto* ok = box.button(QMessageBox::Ok)) ok->setIcon(QIcon());
  // A short message would give a box too narrow for its own caption.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(180, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  box.exec();
}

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

QLabel* place_label(QWidget* parent, const char* name, const QString& caption, QRect place,
                    Qt::Alignment alignment) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setAlignment(alignment);
  return label;
}

void center_on_screen(QWidget* window) {
  QScreen* screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect free_area = screen->availableGeometry();
  // The frame is not known before the window is first mapped; the window's
  // own size is close enough to centre it.
  QSize size = window->frameGeometry().size();
  if (size.isEmpty()) size = window->size();
  window->move(free_area.x() + (free_area.width() - size.width()) / 2,
               free_area.y() + (free_area.height() - size.height()) / 2);
}

}  // namespace lexor
