/*
 * Compares the answers given during a game with the word the player says he hid. The pairs of word
 * and answer are first gathered from the state, then recounted against the typed word, and the
 * result is turned into dialog lines. A refused word stops the check early, leaving the list of
 * wrong answers empty and the dictionary flag false.
 */
#include "engine/reply_check.h"

#include <algorithm>
#include <cstddef>

#include "engine/word_rules.h"
#include "text/letter_case.h"
#include "text/number_text.h"
#include "text/strings.h"

namespace lexor {

namespace {

// A cell that the history has not filled holds one space.
bool filled(const text& cell) { return !trim_spaces(cell).empty(); }

// "из 5 букв", "из 21 буквы".
text letters_phrase(std::int16_t count) {
  // Russian takes the singular form after numbers ending in 1, except those ending in 11: 101
  // gives "буквы", 111 gives "букв".
  const bool one = count % 10 == 1 && count % 100 != 11;
  return u"из " + decimal_text(count) + (one ? u" буквы" : u" букв");
}

}  // namespace

std::vector<given_reply> replies_of_game(const game_state& state, const std::optional<given_reply>& last) {
  std::vector<given_reply> replies;
  // The smallest of the three bounds keeps the index inside both columns: a count of 4 with 3
  // stored replies reads 3 rows, and a negative count reads none.
  const std::size_t rows = std::min({state.round_count > 0 ? static_cast<std::size_t>(state.round_count) : 0,
                                     state.computer_words.size(), state.player_replies.size()});
  for (std::size_t i = 0; i < rows; ++i) {
    // A row can hold the computer's word while its answer is still blank; such a row is no answer
    // yet.
    if (filled(state.computer_words[i]) && filled(state.player_replies[i]))
      replies.push_back({state.computer_words[i], state.player_replies[i]});
  }
  if (last && !state.computer_last_word.empty() && last->computer_word == state.computer_last_word &&
      parse_int16(last->reply)) {
    // The history may already hold this answer in its newest filled row; comparing the words keeps
    // it from being listed twice.
    const bool recorded = !replies.empty() && replies.back().computer_word == last->computer_word;
    if (!recorded) replies.push_back(*last);
  }
  return replies;
}

reply_check check_replies(const game_state& state, const std::vector<given_reply>& replies, text_view typed) {
  reply_check check;
  check.word = to_lower(trim_spaces(typed));
  const text& word = check.word;
  if (word.empty()) {
    check.refusal = u"Введите слово, которое вы задумали.";
  } else if (state.word_length <= 0 || word.size() != static_cast<std::size_t>(state.word_length)) {
    check.refusal = u"Вы задумывали слово " + letters_phrase(state.word_length) + u": введите его.";
  } else if (has_illegal_chars(word)) {
    check.refusal = u"Слово должно содержать только буквы";
  } else if (has_repeated_letters(word)) {
    check.refusal = u"Слово не должно содержать одинаковые буквы";
  }
  if (!check.refusal.empty()) return check;

  for (const given_reply& r : replies) {
    const std::optional<std::int16_t> given = parse_int16(r.reply);
    // An answer that is not a number has nothing to compare and is not counted as wrong.
    if (!given) continue;
    const std::int16_t correct = common_letters(r.computer_word, word);
    if (*given != correct) check.wrong.push_back({r.computer_word, *given, correct});
  }
  // The search relies on state.words being sorted ascending; in another order it could miss a word
  // that is present.
  check.in_dictionary = std::binary_search(state.words.begin(), state.words.end(), word);
  return check;
}

std::vector<text> reply_check_lines(const reply_check& check) {
  if (!check.refusal.empty()) return {check.refusal};
  std::vector<text> lines;
  for (const wrong_reply& w : check.wrong)
    lines.push_back(w.computer_word + u": вы ответили " + decimal_text(w.given) + u", а верно " +
                    decimal_text(w.correct));
  // Must come before the dictionary note, which would make the list non-empty and hide this line.
  if (lines.empty()) lines.push_back(u"Все ваши ответы верны");
  if (!check.in_dictionary) lines.push_back(u"Слова «" + check.word + u"» нет в словаре игры.");
  return lines;
}

}  // namespace lexor
