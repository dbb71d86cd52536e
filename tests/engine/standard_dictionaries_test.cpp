// The dictionaries that come with the game must pass the game's own loader
// and checker, and the five-letter one must hold the words the rules use.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/dictionary.h"
#include "engine/game_state.h"
#include "text/utf8.h"

namespace lexor {
namespace {

struct standard_file {
  const char* name;
  std::int16_t word_length;
  std::int16_t min_words;
};

void PrintTo(const standard_file& file, std::ostream* out) { *out << file.name; }

// Loads a file of the data folder the way a game start does; the check is
// left to the caller.
game_state load_standard(const char* name) {
  game_state state;
  state.dictionary_path = decode_utf8(std::string(LEXOR_DATA_DIR) + "/" + name).value_or(text());
  state.status = status_idle;
  load_dictionary(state);
  return state;
}

bool holds(const game_state& state, text_view word) {
  return std::binary_search(state.words.begin(), state.words.end(), word);
}

class standard_dictionary : public ::testing::TestWithParam<standard_file> {};

TEST_P(standard_dictionary, passes_load_and_check) {
  const standard_file& file = GetParam();
  game_state state = load_standard(file.name);
  ASSERT_NE(state.status, status_load_error) << encode_utf8(state.error_text);
  const std::vector<text> as_read = state.words;
  check_dictionary(state);
  ASSERT_NE(state.status, status_load_error) << encode_utf8(state.error_text);
  EXPECT_EQ(state.word_length, file.word_length);
  EXPECT_GE(state.word_count, file.min_words);
  // The file is written in the checker's order, so sorting moved nothing.
  EXPECT_EQ(state.words, as_read);

  // A word with ё is never also there spelt with е.
  for (const text& word : state.words) {
    if (word.find(u'ё') == text::npos) continue;
    text plain = word;
    std::replace(plain.begin(), plain.end(), u'ё', u'е');
    EXPECT_FALSE(holds(state, plain)) << encode_utf8(plain) << " beside " << encode_utf8(word);
  }
}

INSTANTIATE_TEST_SUITE_P(files, standard_dictionary,
                         ::testing::Values(standard_file{"r4.txt", 4, 500}, standard_file{"r5.txt", 5, 1000},
                                           standard_file{"r6.txt", 6, 1000}),
                         [](const auto& param_info) {
                           return "r" + std::to_string(param_info.param.word_length);
                         });

TEST(standard_dictionary_words, five_letters_hold_the_examples_of_the_rules) {
  game_state state = load_standard("r5.txt");
  check_dictionary(state);
  ASSERT_NE(state.status, status_load_error) << encode_utf8(state.error_text);

  for (const text_view word :
       {u"бутон", u"бокал", u"букет", u"ковёр", u"дебют", u"отвар", u"автор", u"трусы", u"щипцы"}) {
    EXPECT_TRUE(holds(state, word)) << encode_utf8(word);
  }
  // A plural of a noun that has a singular, and ковёр without its ё.
  for (const text_view word : {u"кусты", u"ковер"}) {
    EXPECT_FALSE(holds(state, word)) << encode_utf8(word);
  }
}

// Words whose place in the lists follows a rule that must hold in all three
// lists alike, or that the sources lose unless the dictionary tool mends them.
struct standard_word {
  const char* file;
  const char16_t* word;
  bool in;
  const char* why;
};

void PrintTo(const standard_word& entry, std::ostream* out) { *out << entry.why; }

class standard_dictionary_word : public ::testing::TestWithParam<standard_word> {};

TEST_P(standard_dictionary_word, is_in_or_out) {
  const standard_word& entry = GetParam();
  game_state state = load_standard(entry.file);
  check_dictionary(state);
  ASSERT_NE(state.status, status_load_error) << encode_utf8(state.error_text);
  EXPECT_EQ(holds(state, entry.word), entry.in) << entry.file << ": " << encode_utf8(entry.word);
}

INSTANTIATE_TEST_SUITE_P(
    rules, standard_dictionary_word,
    ::testing::Values(
        // The data files месяц under its abbreviation and деньги as a plural of деньга.
        standard_word{"r5.txt", u"месяц", true, "month_filed_under_its_abbreviation"},
        standard_word{"r6.txt", u"деньги", true, "money_filed_as_a_plural"},
        standard_word{"r5.txt", u"бутса", true, "singular_filed_under_its_plural"},
        standard_word{"r6.txt", u"деньга", false, "the_rare_singular_of_money"},
        // Nouns without a singular that the data files under a singular of another sense.
        standard_word{"r4.txt", u"латы", true, "armour"}, standard_word{"r4.txt", u"чары", true, "charms"},
        // Letter names most players know and the card suits are in; the others out.
        standard_word{"r4.txt", u"бета", true, "beta"}, standard_word{"r6.txt", u"дельта", true, "delta"},
        standard_word{"r5.txt", u"омега", true, "omega"}, standard_word{"r5.txt", u"сигма", true, "sigma"},
        standard_word{"r5.txt", u"игрек", true, "letter_y"}, standard_word{"r5.txt", u"дзета", false, "zeta"},
        standard_word{"r6.txt", u"лямбда", false, "lambda"}, standard_word{"r5.txt", u"трефы", true, "clubs"},
        standard_word{"r5.txt", u"черви", true, "hearts"},
        // Verbal nouns in -ьё in common use are in; rare and colloquial ones out.
        standard_word{"r5.txt", u"питьё", true, "drinking"},
        standard_word{"r5.txt", u"мытьё", true, "washing"}, standard_word{"r5.txt", u"шитьё", true, "sewing"},
        standard_word{"r6.txt", u"бритьё", true, "shaving"},
        standard_word{"r5.txt", u"битьё", false, "beating"},
        standard_word{"r5.txt", u"вытьё", false, "howling"},
        standard_word{"r5.txt", u"нытьё", false, "whining"},
        standard_word{"r5.txt", u"житьё", false, "living"},
        // A diminutive is in when people call a thing by it, in every list;
        // out when it only names a small or dear one of what its base names.
        standard_word{"r5.txt", u"ножка", true, "leg_of_a_table"},
        standard_word{"r6.txt", u"дверца", true, "door_of_a_cupboard"},
        standard_word{"r4.txt", u"ушко", true, "eye_of_a_needle"},
        standard_word{"r5.txt", u"пуфик", true, "pouf"},
        standard_word{"r6.txt", u"кожица", true, "skin_of_a_fruit"},
        standard_word{"r6.txt", u"мостик", true, "bridge_of_a_ship"},
        standard_word{"r5.txt", u"ручка", true, "pen"}, standard_word{"r4.txt", u"ямка", false, "small_pit"},
        standard_word{"r5.txt", u"ломик", false, "small_crowbar"},
        standard_word{"r5.txt", u"домик", false, "small_house"},
        // Words of high style are out as a group; bookish words of neutral prose stay.
        standard_word{"r4.txt", u"нега", false, "bliss_of_high_style"},
        standard_word{"r4.txt", u"ложе", false, "bed_of_high_style"},
        standard_word{"r6.txt", u"тризна", false, "wake_of_high_style"},
        standard_word{"r6.txt", u"скорбь", true, "grief"},
        // Everyday loanwords the sources are too old to hold.
        standard_word{"r5.txt", u"кинза", true, "coriander"},
        standard_word{"r5.txt", u"селфи", true, "selfie"}, standard_word{"r6.txt", u"хостел", true, "hostel"},
        // Ordinary words in; obsolete, abusive and little-known ones out.
        standard_word{"r6.txt", u"стажёр", true, "trainee_with_its_yo"},
        standard_word{"r6.txt", u"стажер", false, "trainee_without_its_yo"},
        standard_word{"r6.txt", u"трахея", true, "windpipe"},
        standard_word{"r6.txt", u"пандус", true, "ramp"},
        standard_word{"r5.txt", u"агнец", false, "lamb_of_church_style"},
        standard_word{"r5.txt", u"яство", false, "dish_of_old_style"},
        standard_word{"r5.txt", u"перст", false, "finger_of_old_style"},
        standard_word{"r4.txt", u"чело", false, "brow_of_old_style"},
        standard_word{"r4.txt", u"олух", false, "term_of_abuse"},
        standard_word{"r6.txt", u"дымарь", false, "beekeepers_smoker"}),
    [](const auto& param_info) { return std::string(param_info.param.why); });

}  // namespace
}  // namespace lexor
