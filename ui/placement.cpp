#include "ui/placement.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace lexor {

QLabel* place_label(QWidget* parent, const char* name, const QString& caption, QRect place,
                    Qt::Alignment alignment) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setAlignment(alignment);
  return label;
}

QWidget* centred_panel(QWidget* window, QSize size) {
  auto* panel = new QWidget(window);
  panel->setObjectName(QStringLiteral("client_area"));
  panel->setFixedSize(size);
  auto* layout = new QGridLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel, 0, 0, Qt::AlignCenter);
  return panel;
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
