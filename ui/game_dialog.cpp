/*
 * Handles Esc and show events ahead of QDialog, which by itself would reject the dialog on Esc.
 */
#include "ui/game_dialog.h"

#include <QKeyEvent>
#include <QShowEvent>

#include "ui/placement.h"

namespace lexor {

game_dialog::game_dialog(QWidget* parent, bool has_cancel_button)
    : QDialog(parent), has_cancel_button_(has_cancel_button) {}

void game_dialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && !has_cancel_button_) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void game_dialog::showEvent(QShowEvent* event) {
  // A spontaneous show, such as restoring a minimised window, keeps the current position.
  if (!event->spontaneous()) center_on_screen(this);
  QDialog::showEvent(event);
}

}  // namespace lexor
