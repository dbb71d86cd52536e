#pragma once
// A view with no windows behind it, for the benchmarks that play through the
// engine: the fields read as empty, and whatever is shown goes nowhere.
#include "engine/game_view.h"
#include "text/text.h"

namespace lexor::bench {

class quiet_view final : public game_view {
 public:
  text read_reply_field() override { return {}; }
  text read_word_field() override { return {}; }
  void clear_input_fields() override {}
  void show_computer_words(const text&) override {}
  void show_player_words(const text&) override {}
  void show_player_name(const text&) override {}
  void show_message(const text&) override {}
  void set_inputs_enabled(bool) override {}
  void show_result_dialog(const text&, const text&) override {}
};

}  // namespace lexor::bench
