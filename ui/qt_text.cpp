#include "ui/qt_text.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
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
  box.exec();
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
