#pragma once
// What the engine needs of the windows; it reaches them through nothing else.
#include "text/text.h"

namespace lexor {

// The program object carries it out and outlives the engine. Every call
// acts on the main window of the moment (the window may have been replaced
// since the last call) and does nothing when there is none, but for
// show_message, which then shows its box alone. The non-modal calls must
// not call back into the engine.
class game_view {
 public:
  virtual ~game_view() = default;

  // The fields exactly as typed; reading them changes nothing.
  virtual text read_reply_field() = 0;
  virtual text read_word_field() = 0;
  // Empties the reply field, then the word field.
  virtual void clear_input_fields() = 0;
  // Each replaces the whole text of its history box, which shows its beginning.
  virtual void show_computer_words(const text& t) = 0;
  virtual void show_player_words(const text& t) = 0;
  // The heading above the player's history.
  virtual void show_player_name(const text& t) = 0;
  // A modal message box titled "lexor" with one OK button; returns when it
  // is closed. Its event loop runs, but no input reaches the main window.
  virtual void show_message(const text& t) = 0;
  // Both input fields usable (and white) or locked and grey.
  virtual void set_inputs_enabled(bool enabled) = 0;
  // Modal; returns once the dialog has closed and the windows are reopened,
  // and the parameters dialog that follows has closed too. A Start pressed
  // there re-enters the engine (begin_game) before this returns.
  virtual void show_result_dialog(const text& picture_path, const text& hidden_word) = 0;
};

}  // namespace lexor
