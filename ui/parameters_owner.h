#pragma once
// What the parameters dialog asks of the program object (game_app), which
// owns the game state: the dialog shows and collects, and writes nothing of
// the game state itself. Free of Qt, so that tests can stand in for the
// program with the engine's objects alone.
#include <functional>

#include "engine/gamesubs.h"
#include "records/game_settings.h"
#include "text/text.h"

namespace lexor {

class parameters_owner {
 public:
  virtual ~parameters_owner() = default;

  // The settings file the dialog reads and stores its choices in.
  virtual const text& settings_path() const = 0;
  // Where the file-open dialog starts: the folder of the standard dictionaries.
  virtual const text& data_dir() const = 0;
  // What the dialog read from the settings file when it opened: the players
  // with the last player's name, and the computer's figures, which the end
  // of the next game counts on (gamesubs::take_stored_parameters).
  virtual void take_stored_parameters(loaded_players players, const side_statistics& computer) = 0;
  // Старт (gamesubs::begin_game). May re-enter: close_dialog runs inside it,
  // and when the computer starts, its first question is shown before it returns.
  virtual start_result begin_game(const start_request& request,
                                  const std::function<void()>& close_dialog) = 0;
  // A modal message box titled "lexor" with one OK button.
  virtual void show_message(const text& t) = 0;
  // Closes every window, this dialog too; the program ends.
  virtual void exit_program() = 0;
};

}  // namespace lexor
