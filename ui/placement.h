#pragma once
// Where controls and windows stand: a label at its place in a layout, a
// window in the middle of its screen.
#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

namespace lexor {

// A label of a layout: its object name, text and place; its font is the
// window's unless the caller sets one.
QLabel* place_label(QWidget* parent, const char* name, const QString& caption, QRect place,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// Places a top-level window in the middle of its screen's free area.
void center_on_screen(QWidget* window);

}  // namespace lexor
