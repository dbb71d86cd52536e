/*
 * Narrows the words a hidden word may still be and scores questions by how well they split what
 * remains. An answer keeps only the dictionary indices whose masks share exactly that many letters
 * with the question; a question's score is the sum of the squared sizes of the groups its possible
 * answers would make. analyse_game replays a played game by narrowing one index list question by
 * question, while fitting_hint_of filters afresh from the history rows. Indices tie lists, masks
 * and words together, so all must keep one order. Only first_question carries state from one call
 * to the next.
 */
#include "engine/word_analysis.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "engine/word_rules.h"
#include "text/number_text.h"

namespace lexor {
namespace {

// How often a long piece of work tells its progress, in questions weighed.
constexpr std::int32_t progress_step = 256;

// A history cell that holds nothing yet is one blank.
bool is_blank(const text& cell) { return cell.empty() || cell == u" "; }

struct mask_answer {
  letter_mask mask;
  std::int16_t answer;
};

// The questions that have a letter mask, with their answers. A question
// outside the game's rules (it cannot pass the turn's checks) says nothing.
std::vector<mask_answer> masked(const std::vector<answered_word>& answers) {
  std::vector<mask_answer> out;
  for (const answered_word& a : answers)
    if (const auto mask = letter_mask_of(a.word)) out.push_back({*mask, a.answer});
  return out;
}

std::vector<letter_mask> masks_at(std::span<const letter_mask> dictionary,
                                  const std::vector<std::int32_t>& indices) {
  std::vector<letter_mask> out;
  out.reserve(indices.size());
  for (std::int32_t i : indices) out.push_back(dictionary[static_cast<std::size_t>(i)]);
  return out;
}

// The progress of one part of a longer work: `done` more before it.
work_progress part_of(const work_progress& whole, std::int64_t before, std::int64_t total) {
  // An empty callback must stay empty: best_question tests it before calling, and a wrapper around
  // an empty function would pass that test and then throw std::bad_function_call.
  if (!whole) return {};
  // The part's own total is dropped for the whole one. `whole` is held by reference, so the
  // wrapper must not outlive it.
  return [&whole, before, total](std::int64_t done, std::int64_t) { return whole(before + done, total); };
}

}  // namespace

std::vector<std::int32_t> fitting_words(std::span<const letter_mask> dictionary,
                                        const std::vector<answered_word>& answers) {
  const std::vector<mask_answer> questions = masked(answers);
  std::vector<std::int32_t> fitting;
  for (std::size_t i = 0; i < dictionary.size(); ++i) {
    // With no usable question all_of is true for each word, so the whole dictionary fits.
    const bool fits = std::all_of(questions.begin(), questions.end(), [&](const mask_answer& q) {
      return shared_letters(q.mask, dictionary[i]) == q.answer;
    });
    if (fits) fitting.push_back(static_cast<std::int32_t>(i));
  }
  return fitting;
}

std::optional<contradiction> find_contradiction(text_view word, const std::vector<answered_word>& answers) {
  for (std::size_t i = 0; i < answers.size(); ++i) {
    // Counted on the texts rather than on masks, so a word without a mask is judged too. If
    // question i was answered 2 but shares 3 letters with `word`, the result is {i, 3}.
    const std::int16_t common = common_letters(word, answers[i].word);
    if (common != answers[i].answer) return contradiction{i, common};
  }
  return std::nullopt;
}

text contradiction_message(text_view word, const answered_word& earlier, std::int16_t common) {
  const text w(word);
  return u"Слово «" + w + u"» не может быть загаданным: общих букв у него со словом «" + earlier.word +
         u"» " + decimal_text(common) + u", а ответ на «" + earlier.word + u"» был " +
         decimal_text(earlier.answer);
}

std::optional<question_choice> best_question(std::span<const letter_mask> dictionary,
                                             const std::vector<std::int32_t>& fitting,
                                             const std::vector<bool>& excluded,
                                             const work_progress& progress) {
  question_choice best;
  best.fitting = static_cast<std::int32_t>(fitting.size());
  // An empty list still gives a choice, with index -1; nullopt is kept for a stopped search, and
  // callers rely on the difference.
  if (fitting.empty()) return best;
  const std::vector<letter_mask> fit = masks_at(dictionary, fitting);
  std::vector<bool> is_fitting(dictionary.size(), false);
  // One flag per dictionary word spares a search through `fitting` for each question weighed.
  for (std::int32_t i : fitting) is_fitting[static_cast<std::size_t>(i)] = true;
  // No question can leave less than each word alone, one word per answer.
  const auto least = static_cast<std::int64_t>(fitting.size());
  const auto total = static_cast<std::int64_t>(dictionary.size());
  for (std::size_t q = 0; q < dictionary.size(); ++q) {
    // Tested before the exclusion check, so a run of excluded words cannot silence the progress.
    // It is also called at q = 0, which lets the caller stop before any question is weighed.
    if (progress && q % progress_step == 0 && !progress(static_cast<std::int64_t>(q), total))
      return std::nullopt;
    if (q < excluded.size() && excluded[q]) continue;
    // Ten fitting words split by answer into groups of 5, 3 and 2 give 25 + 9 + 4 = 38, an average
    // of 3.8 left; ten groups of one would give 10, the value of `least`.
    const std::int64_t sum = sum_of_squared_classes(dictionary[q], fit);
    const bool fits = is_fitting[q];
    // The index test admits the first question, since the starting sum of 0 could not be beaten.
    // On a tie only a fitting word may replace a non-fitting one, so otherwise the earlier word
    // stays.
    if (best.index < 0 || sum < best.sum_of_squares ||
        (sum == best.sum_of_squares && fits && !best.may_be_hidden)) {
      best.index = static_cast<std::int32_t>(q);
      best.sum_of_squares = sum;
      best.may_be_hidden = fits;
      // Only a later word could equal it, and the first among equals stays.
      if (sum == least && fits) break;
    }
  }
  // The search may have ended early, so the full amount is reported here. The returned value is
  // ignored because the result is already complete.
  if (progress) progress(total, total);
  return best;
}

std::optional<question_choice> first_question(std::span<const letter_mask> dictionary,
                                              const work_progress& progress) {
  // One dictionary remembered: the program plays on one at a time.
  static std::mutex lock;
  // This and known_choice are read and written only under `lock`, and always change together.
  static std::vector<letter_mask> known_dictionary;
  static std::optional<question_choice> known_choice;
  {
    const std::lock_guard<std::mutex> hold(lock);
    // The masks themselves are compared, so a changed dictionary misses even at the same size. A
    // hit returns without calling `progress`.
    if (known_choice &&
        std::equal(known_dictionary.begin(), known_dictionary.end(), dictionary.begin(), dictionary.end()))
      return known_choice;
  }
  std::vector<std::int32_t> all(dictionary.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::int32_t>(i);
  // Runs without the lock, so other callers need not wait for a long search; two threads may both
  // do the work, and the later one to finish is remembered. A stopped search stores nothing.
  std::optional<question_choice> choice = best_question(dictionary, all, {}, progress);
  if (choice) {
    const std::lock_guard<std::mutex> hold(lock);
    known_dictionary.assign(dictionary.begin(), dictionary.end());
    known_choice = choice;
  }
  return choice;
}

std::optional<game_analysis> analyse_game(const std::vector<text>& words,
                                          std::span<const letter_mask> dictionary, const played_game& game,
                                          const work_progress& progress) {
  game_analysis analysis;
  const auto n = static_cast<std::int64_t>(dictionary.size());
  // Each player question counts as one full pass: 3 questions on 1000 words make 3000, and the
  // second reports from 1000 on.
  const auto total = n * static_cast<std::int64_t>(game.player_questions.size());
  std::vector<std::int32_t> fitting(dictionary.size());
  for (std::size_t i = 0; i < fitting.size(); ++i) fitting[i] = static_cast<std::int32_t>(i);
  std::int64_t before = 0;
  for (const text& question : game.player_questions) {
    game_analysis::question_row row;
    row.word = question;
    row.answer = common_letters(question, game.computer_word);
    row.fitting_before = static_cast<std::int32_t>(fitting.size());
    const work_progress part = part_of(progress, before, total);
    // The list starts whole and only shrinks, so equal sizes mean that every word still fits and
    // the remembered choice applies, even after a question that struck nothing.
    const std::optional<question_choice> best = fitting.size() == dictionary.size()
                                                    ? first_question(dictionary, part)
                                                    : best_question(dictionary, fitting, {}, part);
    if (!best) return std::nullopt;
    // Advances by a full pass even when the choice was remembered or found early, so later parts
    // never report less than earlier ones.
    before += n;
    if (best->index >= 0 && static_cast<std::size_t>(best->index) < words.size()) {
      row.best_word = words[static_cast<std::size_t>(best->index)];
      row.best_average = best->average();
      row.best_may_be_hidden = best->may_be_hidden;
    }
    // The average must be taken before the list is narrowed: it covers every possible answer,
    // while the erasure applies the one given. With groups of 5, 3 and 2 the average is 3.8, yet
    // fitting_after may be 5. A question without a mask leaves the list alone and its average at
    // 0.
    if (const auto mask = letter_mask_of(question); mask && !fitting.empty()) {
      row.average = static_cast<double>(sum_of_squared_classes(*mask, masks_at(dictionary, fitting))) /
                    static_cast<double>(fitting.size());
      std::erase_if(fitting, [&](std::int32_t i) {
        return shared_letters(*mask, dictionary[static_cast<std::size_t>(i)]) != row.answer;
      });
    }
    row.fitting_after = static_cast<std::int32_t>(fitting.size());
    analysis.questions.push_back(std::move(row));
  }

  for (const played_game::computer_question& asked : game.computer_questions) {
    game_analysis::reply_row row;
    row.word = asked.word;
    row.reply = asked.reply;
    row.candidates_after = asked.candidates_after;
    if (game.player_word) row.right_reply = common_letters(asked.word, *game.player_word);
    // Taken before the row is added, so the first reply is number 1.
    const auto number = static_cast<std::int16_t>(analysis.replies.size() + 1);
    // A reply that does not parse as a number is never counted as wrong.
    const std::optional<std::int16_t> given = parse_int16(asked.reply);
    if (!analysis.first_wrong_reply && row.right_reply && given && *given != *row.right_reply)
      analysis.first_wrong_reply = number;
    analysis.replies.push_back(std::move(row));
  }
  analysis.own_word_struck_by = game.own_word_struck_by;
  if (progress) progress(total, total);
  return analysis;
}

std::vector<answered_word> answered_player_words(const game_state& state) {
  std::vector<answered_word> answers;
  // A negative round_count is raised to 0 first; cast directly to std::size_t it would become a
  // huge number.
  const std::size_t rows = std::min({static_cast<std::size_t>(std::max<std::int16_t>(state.round_count, 0)),
                                     state.player_words.size(), state.computer_replies.size()});
  for (std::size_t i = 0; i < rows; ++i) {
    if (is_blank(state.player_words[i])) continue;
    if (const auto answer = parse_int16(state.computer_replies[i]))
      answers.push_back({state.player_words[i], *answer});
  }
  return answers;
}

fitting_hint fitting_hint_of(const game_state& state, std::span<const letter_mask> dictionary) {
  fitting_hint hint;
  const std::vector<answered_word> answers = answered_player_words(state);
  const std::vector<std::int32_t> fitting = fitting_words(dictionary, answers);
  hint.count = static_cast<std::int32_t>(fitting.size());
  // The count stays exact when the list is left out: 30 fitting words are listed, 31 only counted.
  if (fitting.size() <= hint_list_limit)
    for (std::int32_t i : fitting)
      if (static_cast<std::size_t>(i) < state.words.size())
        hint.words.push_back(state.words[static_cast<std::size_t>(i)]);
  if (answers.size() >= 2) {
    const answered_word& last = answers.back();
    // The last word is not tested against its own answer: five distinct letters share 5 with
    // themselves, so any lower answer would look like a contradiction.
    const std::vector<answered_word> earlier(answers.begin(), answers.end() - 1);
    if (const auto found = find_contradiction(last.word, earlier))
      hint.contradiction = contradiction_message(last.word, earlier[found->question], found->common);
  }
  return hint;
}

played_game played_game_of(const game_state& state, std::optional<text> player_word) {
  played_game game;
  game.computer_word = state.secret_word;
  const auto rows = static_cast<std::size_t>(std::max<std::int16_t>(state.round_count, 0));
  // Unlike answered_player_words, this keeps questions whose reply is missing, since analyse_game
  // counts the answers itself from computer_word.
  for (std::size_t i = 0; i < rows && i < state.player_words.size(); ++i)
    if (!is_blank(state.player_words[i])) game.player_questions.push_back(state.player_words[i]);
  for (std::size_t i = 0; i < rows && i < state.computer_words.size(); ++i) {
    if (is_blank(state.computer_words[i])) continue;
    // A missing or blank reply cell leaves `reply` empty, and the ending reply below is filled in
    // only when it is.
    played_game::computer_question asked;
    asked.word = state.computer_words[i];
    if (i < state.player_replies.size() && !is_blank(state.player_replies[i]))
      asked.reply = state.player_replies[i];
    // Row i is round i + 1, whose question's reply made strike i.
    if (i < state.candidates_after_reply.size() && state.candidates_after_reply[i] >= 0)
      asked.candidates_after = state.candidates_after_reply[i];
    game.computer_questions.push_back(std::move(asked));
  }
  // The reply that ended a game stands in no history row.
  if (state.ending_reply && !game.computer_questions.empty() &&
      game.computer_questions.back().word == state.ending_reply->computer_word &&
      game.computer_questions.back().reply.empty())
    game.computer_questions.back().reply = state.ending_reply->reply;
  // Must come before player_word is moved from. A word not found in the dictionary, or with no
  // positive strike number, leaves own_word_struck_by unset.
  if (player_word) {
    const auto at = std::find(state.words.begin(), state.words.end(), *player_word);
    const auto index = static_cast<std::size_t>(at - state.words.begin());
    if (at != state.words.end() && index < state.struck_by_reply.size() && state.struck_by_reply[index] > 0)
      game.own_word_struck_by = state.struck_by_reply[index];
  }
  game.player_word = std::move(player_word);
  return game;
}

}  // namespace lexor
