#include "ui/placement.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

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

int title_bar_width(const QWidget* window) {
  // The title bar's face where the platform names one, else the program's.
  QFont face = QApplication::font("QMdiSubWindowTitleBar");
  face.setBold(true);
  const QFontMetricsF metrics(face);
  // The icon and three buttons, each a little more than a line wide, the
  // spacing around them and the window manager's margins beside the title.
  return static_cast<int>(std::ceil(metrics.horizontalAdvance(window->windowTitle()) + 8 * metrics.height()));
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

void keep_within_screen(QWidget* window) {
  QScreen* screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The frame of a window not yet mapped is not known: room for a title bar
  // and a border on each side is kept.
  QSize frame = window->frameGeometry().size() - window->geometry().size();
  if (frame.isEmpty()) {
    const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    frame = QSize(2 * border,
                  window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + 2 * border);
  }
  const QSize room = screen->availableGeometry().size() - frame;
  QSize size = window->size().boundedTo(room);
  // Made narrower, a window whose contents wrap (or scroll sideways) asks
  // for more height.
  if (const QLayout* layout = window->layout(); layout && layout->hasHeightForWidth())
    size.setHeight(
        std::min(std::max(size.height(), layout->totalHeightForWidth(size.width())), room.height()));
  size = size.expandedTo(window->minimumSize());
  if (size != window->size()) window->resize(size);
}

}  // namespace lexor
