#pragma once
// What the engine needs of the windows; it reaches them through nothing else.
#include "text/text.h"

namespace lexor {

class game_view {
 public:
  virtual ~game_view() = default;

  virtual text read_reply_field() = 0;
  virtual text read_word_field() = 0;
  virtual void clear_input_fields() = 0;
  virtual void show_computer_words(const text& t) = 0;
  virtual void show_player_words(const text& t) = 0;
  virtual void show_player_name(const text& t) = 0;
  // A modal message box titled "lexor" with one OK button.
  virtual void show_message(const text& t) = 0;
  virtual void set_inputs_enabled(bool enabled) = 0;
  // Modal; returns once the dialog has closed and the windows are reopened.
  virtual void show_result_dialog(const text& picture_path, const text& hidden_word) = 0;
};

}  // namespace lexor
