/*
 * Checks the sort through its gap sequence and its results. Expected orders come mostly from
 * std::sort on a copy, which is a fair judge although neither sort need be stable, since equal
 * texts can't be told apart. The ranges passed to shell_sort count from 1 and include both ends.
 */
#include "text/shell_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace lexor {
namespace {

// The same seed gives the same words on each run. One to six letters out of three allow only 1092
// different words, so long lists are sure to hold duplicates.
std::vector<text> shuffled_words(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<text> words;
  for (std::size_t i = 0; i < count; ++i) {
    text w;
    const std::size_t length = 1 + random() % 6;
    for (std::size_t k = 0; k < length; ++k) w.push_back(static_cast<char16_t>(u'а' + random() % 3));
    words.push_back(w);
  }
  return words;
}

struct gap_case {
  std::int32_t count;
  std::vector<std::int32_t> gaps;
};

// The gaps follow 1, 4, 13, 40, 121, each three times the last plus one. For 41 the first to reach
// the count is 121, and two places below it stands 13; for 2 that would fall before the start, so
// the gap stays 1.
TEST(ShellSort, FirstGapStandsTwoPlacesBelowTheFirstThatReachesTheRange) {
  const gap_case cases[] = {
      {0, {}},
      {1, {}},
      {2, {1}},
      {13, {1}},
      {14, {4, 1}},
      {40, {4, 1}},
      {41, {13, 4, 1}},
      {121, {13, 4, 1}},
      {122, {40, 13, 4, 1}},
      {364, {40, 13, 4, 1}},
      {365, {121, 40, 13, 4, 1}},
      {1093, {121, 40, 13, 4, 1}},
      {32767, {9841, 3280, 1093, 364, 121, 40, 13, 4, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(shell_sort_gaps(c.count), c.gaps) << c.count;
  // The largest range: the member that reaches it, 5230176601, lies beyond 32 bits.
  EXPECT_EQ(shell_sort_gaps(2147483647).front(), 581130733);
}

TEST(ShellSort, SortsRangesOfEverySizeAroundTheGapSteps) {
  for (std::size_t count : {0u, 1u, 2u, 3u, 13u, 14u, 15u, 40u, 41u, 42u, 121u, 122u, 365u, 1000u, 20000u}) {
    auto words = shuffled_words(count, static_cast<unsigned>(count));
    auto expected = words;
    std::sort(expected.begin(), expected.end());
    shell_sort(words, 1, static_cast<std::int32_t>(count));
    EXPECT_EQ(words, expected) << count;
  }
}

TEST(ShellSort, OnlyTheRangeMoves) {
  std::vector<text> words = {u"я", u"ж", u"д", u"в", u"б", u"а"};
  shell_sort(words, 2, 5);
  EXPECT_EQ(words, (std::vector<text>{u"я", u"б", u"в", u"д", u"ж", u"а"}));
  // An empty range, a range of one, and a range outside the list change nothing.
  const auto before = words;
  shell_sort(words, 4, 3);
  shell_sort(words, 6, 6);
  shell_sort(words, 0, 6);
  shell_sort(words, 5, 7);
  EXPECT_EQ(words, before);
}

TEST(ShellSort, OnlyTheRangeMovesInALongList) {
  auto words = shuffled_words(3000, 7);
  auto expected = words;
  // Places 100 to 2900 counted from 1 are offsets 99 to 2899, and the end iterator points one past
  // them.
  std::sort(expected.begin() + 99, expected.begin() + 2900);
  shell_sort(words, 100, 2900);
  EXPECT_EQ(words, expected);
}

TEST(ShellSort, PrefixesAndExtremeCharactersInALongList) {
  using namespace std::string_literals;
  // The s suffix keeps the zeros inside and at the end of the literals, so that a and a followed
  // by a zero are different texts, the shorter first.
  const text pool[] = {u""s,    u"\0"s, u"\0\0"s, u"a"s, u"a\0"s, u"a\0b"s,   u"ab"s,
                       u"abc"s, u"b"s,  u"Я"s,    u"я"s, u"ё"s,   u"\uFFFF"s, u"\uFFFF\0"s};
  std::mt19937 random(3);
  std::vector<text> words;
  for (int i = 0; i < 500; ++i) words.push_back(pool[random() % std::size(pool)]);
  auto expected = words;
  std::sort(expected.begin(), expected.end());
  shell_sort(words, 1, static_cast<std::int32_t>(words.size()));
  EXPECT_EQ(words, expected);
}

TEST(ShellSort, OrderIsOrdinal) {
  std::vector<text> words = {u"я",  u"а", u"ё", u"Я", u"А",  u"Ё",  u"abc",
                             u"ab", u"B", u"b", u"5", u"10", u" 5", u"ab"};
  // Order goes by character code: Ё is U+0401, before А, and ё is U+0451, after я.
  shell_sort(words, 1, static_cast<std::int32_t>(words.size()));
  EXPECT_EQ(words, (std::vector<text>{u" 5", u"10", u"5", u"B", u"ab", u"ab", u"abc", u"b", u"Ё", u"А", u"Я",
                                      u"а", u"я", u"ё"}));
}

}  // namespace
}  // namespace lexor
