#pragma once
// Where controls and windows stand: a label at its place in a layout, a
// window in the middle of its screen.
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

namespace lexor {

// A label of a layout: its object name, text and place; its font is the
// window's unless the caller sets one.
QLabel* place_label(QWidget* parent, const char* name, const QString& caption, QRect place,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// Gives a window whose controls stand at fixed places a panel of the given
// size, its only child, for the caller to place the controls in: the window
// cannot be made smaller than the panel, so every control shows whole, and an
// enlarged window keeps the panel in its middle. A panel given a new fixed
// size later makes the window follow.
QWidget* centred_panel(QWidget* window, QSize size);

// The width a top-level window needs for its title to show whole in the
// title bar: the title in the title bar's bold face, and room for the
// window's icon and its three buttons beside it.
int title_bar_width(const QWidget* window);

// Places a top-level window in the middle of its screen's free area.
void center_on_screen(QWidget* window);

// Makes a top-level window, its frame included, no larger than its screen's
// free area, as far as its minimum size allows; a window that fits keeps its
// size.
void keep_within_screen(QWidget* window);

}  // namespace lexor
