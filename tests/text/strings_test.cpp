/*
 * Covers placing a text at a column of a line and trimming blanks from both ends. The column cases
 * run from single calls to a row built up by feeding each result into the next call. The trimming
 * cases check the result and also where it lies in the input.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

namespace lexor {
namespace {

struct column_case {
  text t;
  text line;
  std::int16_t column;
  text expected;
};

TEST(PlaceAtColumn, OverwritesAndExtendsTheLine) {
  // Columns count from 1. At column 3 the first two characters stay, ab covers the next two and
  // the rest follows, giving 01ab456789. A line that is too short is filled with spaces up to the
  // column, a column of 0 or less puts the text in front without covering anything, and an empty
  // text leaves the line alone.
  const column_case cases[] = {
      {u"", u"abc", 10, u"abc"},
      {u"", u"", 1, u""},
      {u"ab", u"xy", 0, u"abxy"},
      {u"ab", u"xy", -5, u"abxy"},
      {u"ab", u"xy", -32768, u"abxy"},
      {u"12", u"", 2, u" 12"},
      {u"7", u" 12", 10, u" 12      7"},
      {u"ab", u"0123456789", 3, u"01ab456789"},
      {u"xyz", u"ab", 1, u"xyz"},
      {u"x", u"abc", 1, u"xbc"},
      {u"abc", u"0123456789", 9, u"01234567abc"},
      {u"abc", u"0123456789", 11, u"0123456789abc"},
      {u"abc", u"0123456789", 8, u"0123456abc"},
      {u"Иван", u"1", 2, u"1Иван"},
  };
  for (const auto& c : cases) {
    // Copies taken before the call show that neither argument is altered.
    const text t = c.t, line = c.line;
    EXPECT_EQ(place_at_column(c.t, c.line, c.column), c.expected) << "column " << c.column;
    EXPECT_EQ(t, c.t);
    EXPECT_EQ(line, c.line);
  }
}

TEST(PlaceAtColumn, BuildsARatingsRow) {
  text row;
  row = place_at_column(u"1", row, 2);
  // The row is two characters long here, so seven spaces fill it up to column 9.
  row = place_at_column(u"Иван", row, 10);
  row = place_at_column(u"57", row, 16);
  row = place_at_column(u"12", row, 23);
  EXPECT_EQ(row, u" 1       Иван  57     12");
}

TEST(TrimSpaces, DropsOnlySpacesAtBothEnds) {
  // Only U+0020 counts as a space; a tab or no-break space stays and also shields what lies behind
  // it.
  const std::pair<text, text> cases[] = {
      {u"", u""},
      {u"   ", u""},
      {u"  слово  ", u"слово"},
      {u"a b", u"a b"},
      {u"\tслово ", u"\tслово"},
      {u" \u00A0x\u00A0 ", u"\u00A0x\u00A0"},
      {u"x", u"x"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(trim_spaces(input), expected);
}

TEST(Trimmed, DropsTheGivenBlanksFromTextsAndBytes) {
  EXPECT_EQ(trimmed(text_view(u" \t 5\t "), text_view(u" \t")), u"5");
  EXPECT_EQ(trimmed(text_view(u"\t5 \t"), text_view(u" ")), u"\t5 \t");
  EXPECT_EQ(trimmed(std::string_view(" \tkey = value\t"), std::string_view(" \t")), "key = value");
  EXPECT_EQ(trimmed(std::string_view("\t \t"), std::string_view(" \t")), "");
  EXPECT_EQ(trimmed(std::string_view(""), std::string_view(" ")), "");
}

// The settings file reader keeps offsets into its bytes taken from what
// trimmed gives, so the result lies within the input, blank or not.
TEST(Trimmed, GivesAPartOfItsInput) {
  const std::string_view line = " \t name \t";
  // The whole line, its three leading blanks, the empty view at its end and the empty view at its
  // start.
  for (const std::string_view part : {line, line.substr(0, 3), line.substr(9), line.substr(0, 0)}) {
    const std::string_view t = trimmed(part, std::string_view(" \t"));
    EXPECT_GE(t.data(), part.data());
    EXPECT_LE(t.data() + t.size(), part.data() + part.size());
  }
  // A blank input gives the empty view at its end, not at its start.
  EXPECT_EQ(trimmed(line.substr(0, 3), std::string_view(" \t")).data(), line.data() + 3);
}

}  // namespace
}  // namespace lexor
