#pragma once
// Test doubles for the engine: a view that records every call and holds the
// two input fields as a test types them, and a random source that plays back
// scripted draws.
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_view.h"
#include "engine/random_source.h"
#include "text/text.h"
#include "text/utf8.h"

namespace lexor::testing {

class recording_view : public game_view {
 public:
  // The two input fields as the player left them.
  text reply_field;
  text word_field;

  // One line per call, in order: "message: ...", "result: path | word", ...
  std::vector<std::string> calls;
  std::vector<text> messages;
  text computer_words;  // latest text of each box and of the name label
  text player_words;
  text player_name;
  bool inputs_enabled = false;
  struct result_call {
    text picture_path;
    text hidden_word;
  };
  std::vector<result_call> results;

  void type(text reply, text word) {
    reply_field = std::move(reply);
    word_field = std::move(word);
  }

  text read_reply_field() override {
    log("read reply");
    return reply_field;
  }
  text read_word_field() override {
    log("read word");
    return word_field;
  }
  void clear_input_fields() override {
    log("clear fields");
    reply_field.clear();
    word_field.clear();
  }
  void show_computer_words(const text& t) override {
    log("computer words: " + encode_utf8(t));
    computer_words = t;
  }
  void show_player_words(const text& t) override {
    log("player words: " + encode_utf8(t));
    player_words = t;
  }
  void show_player_name(const text& t) override {
    log("player name: " + encode_utf8(t));
    player_name = t;
  }
  void show_message(const text& t) override {
    log("message: " + encode_utf8(t));
    messages.push_back(t);
  }
  void set_inputs_enabled(bool enabled) override {
    log(enabled ? "inputs on" : "inputs off");
    inputs_enabled = enabled;
  }
  void show_result_dialog(const text& picture_path, const text& hidden_word) override {
    log("result: " + encode_utf8(picture_path) + " | " + encode_utf8(hidden_word));
    results.push_back({picture_path, hidden_word});
  }

  // Only the calls that show something, without the field reads.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind("read ", 0) != 0) out.push_back(c);
    return out;
  }

 private:
  void log(std::string line) { calls.push_back(std::move(line)); }
};

// Plays back the queued draws; once they run out every draw is `fallback`.
class scripted_random : public random_source {
 public:
  std::deque<float> queued;
  float fallback = 0.0f;
  int reseeds = 0;
  int draws = 0;

  void queue(std::initializer_list<float> values) { queued.insert(queued.end(), values); }

  void reseed() override { ++reseeds; }
  float draw() override {
    ++draws;
    if (queued.empty()) return fallback;
    const float u = queued.front();
    queued.pop_front();
    return u;
  }
};

// A draw u for which (count - 1) * u + 1 rounds to the 1-based index.
inline float draw_for_index(std::int32_t index, std::int32_t count) {
  if (count <= 1) return 0.0f;
  const float offset = index == count ? 0.25f : 0.0f;
  return (static_cast<float>(index - 1) - offset) / static_cast<float>(count - 1);
}

// Draws for eliminate_candidates: one that strikes at every level (r = 1)
// and one that keeps at every level (u * 100 = 99.5 rounds to 100, r = 101).
inline constexpr float strike_draw = 0.0f;
inline constexpr float keep_draw = 0.995f;

}  // namespace lexor::testing
