#pragma once
#include "ui/game_dialog.h"

#include "text/text.h"

namespace lexor {

// The ratings window "game_ratings": the ten best players and the computer's
// rating as the settings file holds them when the window is made.
class game_ratings : public game_dialog {
  Q_OBJECT
 public:
  explicit game_ratings(const text& settings_path, QWidget* parent = nullptr);
};

// Shows the ratings window modally over `parent` and returns once it is closed.
void show_ratings(QWidget* parent, const text& settings_path);

}  // namespace lexor
