/*
 * Turns Enter into a click on the focused button, filters Esc, and places the dialog when the
 * program shows it.
 */
#include "ui/game_dialog.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

#include "ui/placement.h"

namespace lexor {

game_dialog::game_dialog(QWidget* parent, bool closes_on_escape)
    : QDialog(parent), closes_on_escape_(closes_on_escape) {}

void game_dialog::keyPressEvent(QKeyEvent* event) {
  // A button that is not a default button leaves Enter to its dialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
      event->accept();
      button->click();
      return;
    }
  }
  // QDialog would reject itself on Esc, so the key must stop here.
  if (event->key() == Qt::Key_Escape && !closes_on_escape_) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void game_dialog::showEvent(QShowEvent* event) {
  // A spontaneous show comes from the window system, as when a minimised window is restored; the
  // dialog then stays where the player left it.
  if (!event->spontaneous()) {
    // Size first: the centred position depends on it.
    keep_within_screen(this);
    center_on_screen(this);
  }
  QDialog::showEvent(event);
}

}  // namespace lexor
