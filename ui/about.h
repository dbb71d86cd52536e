#pragma once
#include "ui/game_dialog.h"

namespace lexor {

// The about box "about": the authors and where the dictionaries come from.
class about : public game_dialog {
  Q_OBJECT
 public:
  explicit about(QWidget* parent = nullptr);
};

// The three lines of the credits box.
QString credits_text();
// Its last line: the application's version and the licences of the code and
// of the dictionaries.
QString version_and_licences();

}  // namespace lexor
