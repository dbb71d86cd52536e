/*
 * Feeds RTF snippets to the reader and compares the paragraphs, runs and formats that come out.
 * Short bodies share one set of font and colour tables and are checked run by run; documents with
 * tables of their own cover colour numbering, paragraph properties and loose font tables. The last
 * tests give broken or very deeply nested input, where the reader must return the text it can
 * still make out.
 */
#include "text/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/utf8.h"

namespace lexor::rtf {
namespace {

// The tables of a document like the rules: a Cyrillic text font, the symbol
// font of the arrows, a fixed-pitch font, and two colours after the automatic one.
const std::string head =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
    "{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}{\\f1\\fnil\\fcharset2 Wingdings;}"
    "{\\f2\\fmodern\\fcharset204 Courier New;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red153\\green153\\blue153;}\n";

// The expected format of text with no formatting of its own: font 0 of the shared tables, with the
// other fields at their defaults. It stands above the formats derived from it because constants in
// one file are initialised from top to bottom.
const char_format arial{.font = u"Arial"};

// Takes the format by value, so the one passed in stays as it was and the changed copy is
// returned. The change is a plain function pointer, so only lambdas without captures fit.
char_format with(char_format f, void (*change)(char_format&)) {
  change(f);
  return f;
}

struct run_case {
  std::string body;
  std::vector<run> runs;  // of the first paragraph
};
// A case prints as its description, so that test listings stay short.
void PrintTo(const run_case& c, std::ostream* out) { *out << c.body; }

}  // namespace

// Runs print as their text and the parts of their format that are set.
void PrintTo(const run& r, std::ostream* os) {
  *os << "[" + encode_utf8(r.chars) + (r.format.bold ? " b" : "") + (r.format.italic ? " i" : "") +
             (r.format.underline ? " u" : "") + (r.format.small_caps ? " sc" : "") + " fs" +
             std::to_string(r.format.half_points) + " " + encode_utf8(r.format.font) +
             (r.format.symbol_font ? " sym" : "") + " sp" + std::to_string(r.format.spacing_twips) +
             (r.format.colour
                  ? " c" + std::to_string(r.format.colour->red) + "," + std::to_string(r.format.colour->green)
                  : "") +
             "]";
}

namespace {

class runs_of : public ::testing::TestWithParam<run_case> {};

// The shared head leaves the document group open, so the body lands inside it and the added brace
// closes it. The assertion stops the test before front() is called on an empty list.
TEST_P(runs_of, snippet) {
  const run_case& c = GetParam();
  const document d = read(head + c.body + "}");
  ASSERT_FALSE(d.paragraphs.empty());
  EXPECT_EQ(d.paragraphs.front().runs, c.runs);
}

const char_format bold = with(arial, [](char_format& f) { f.bold = true; });
const char_format red = with(arial, [](char_format& f) { f.colour = rgb{255, 0, 0}; });
const char_format grey = with(arial, [](char_format& f) { f.colour = rgb{153, 153, 153}; });
const char_format arrow = {.font = u"Wingdings", .symbol_font = true};

INSTANTIATE_TEST_SUITE_P(
    texts, runs_of,
    ::testing::Values(run_case{"plain text\\par", {{u"plain text", arial}}},
                      run_case{"no closing par", {{u"no closing par", arial}}},
                      run_case{"line\r\nends\nare not text\\par", {{u"lineendsare not text", arial}}},
                      run_case{"\\'cb\\'e5\\'ea\\'f1\\'ee\\'f0 \\'b8\\'a8\\par", {{u"Лексор ёЁ", arial}}},
                      run_case{"\\'C1\\'E2\\par", {{u"Бв", arial}}},
                      run_case{"a\\'e0{\\f1\\'e0}\\'e0\\par", {{u"aа", arial}, {u"→", arrow}, {u"а", arial}}},
                      run_case{"{\\f1\\u-3872?}\\par", {{u"→", arrow}}},
                      run_case{"\\u1041?x\\par", {{u"Бx", arial}}},
                      run_case{"\\uc2\\u1041\\'3f\\'3fx\\par", {{u"Бx", arial}}},
                      run_case{"\\uc0\\u1041 x\\par", {{u"Бx", arial}}},
                      run_case{"{\\u1041\\'3f}\\u-1?\\par", {{u"Б\uFFFF", arial}}},
                      run_case{"\\{\\}\\\\\\~\\_\\-\\tab\\line\\par", {{u"{}\\\u00A0\u2011\t\u2028", arial}}},
                      run_case{"\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\par",
                               {{u"\u2014\u2013\u2018\u2019\u201C\u201D\u2022", arial}}},
                      run_case{"a{\\b b}c\\par", {{u"a", arial}, {u"b", bold}, {u"c", arial}}},
                      run_case{"\\b x\\b0 y\\b1 z\\par", {{u"x", bold}, {u"y", arial}, {u"z", bold}}},
                      run_case{"{\\i i}{\\ul u\\ulnone n}{\\ul w\\ul0}{\\scaps s}\\par",
                               {{u"i", with(arial, [](char_format& f) { f.italic = true; })},
                                {u"u", with(arial, [](char_format& f) { f.underline = true; })},
                                {u"n", arial},
                                {u"w", with(arial, [](char_format& f) { f.underline = true; })},
                                {u"s", with(arial, [](char_format& f) { f.small_caps = true; })}}},
                      run_case{"{\\fs20 a}{\\fs b}{\\expndtw-5 c}{\\expnd-1 d}\\par",
                               {{u"a", with(arial, [](char_format& f) { f.half_points = 20; })},
                                {u"b", arial},
                                {u"cd", with(arial, [](char_format& f) { f.spacing_twips = -5; })}}},
                      run_case{"{\\f2 R=(N/T)*100}\\par", {{u"R=(N/T)*100", {.font = u"Courier New"}}}},
                      run_case{"{\\cf1 a}{\\cf2 b}{\\cf0 c}{\\cf9 d}\\par",
                               {{u"a", red}, {u"b", grey}, {u"cd", arial}}},
                      run_case{"{\\b\\ul\\cf1\\fs30 x\\plain y}\\par",
                               {{u"x", with(red,
                                            [](char_format& f) {
                                              f.bold = f.underline = true;
                                              f.half_points = 30;
                                            })},
                                {u"y", arial}}},
                      run_case{"{\\*\\unknown hidden}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}v\\par",
                               {{u"v", arial}}},
                      run_case{"{\\*\\bkmkstart x}\\unknownword123 v\\par", {{u"v", arial}}},
                      run_case{"{a\\*b}\\par", {{u"ab", arial}}}));

// An entry without a part of a colour is the automatic colour, the window's text.
TEST(rtf_document, colour_table_entries_count_from_the_automatic_one) {
  // The first semicolon closes entry 0, so \red255 is entry 1, the empty one is 2 and \blue200 is
  // 3; parts not named count as 0. Entry 4 doesn't exist and reads as automatic, like entry 2.
  const document d = read("{\\rtf1{\\colortbl;\\red255;;\\blue200;}{\\cf1 a}{\\cf2 b}{\\cf3 c}{\\cf4 d}}");
  ASSERT_EQ(d.paragraphs.size(), 1u);
  const auto coloured = [](std::optional<rgb> c) {
    char_format f;
    f.colour = c;
    return f;
  };
  EXPECT_EQ(d.paragraphs[0].runs,
            (std::vector<run>{
                {u"a", coloured(rgb{255, 0, 0})}, {u"b", {}}, {u"c", coloured(rgb{0, 0, 200})}, {u"d", {}}}));
}

TEST(rtf_document, paragraph_properties_are_taken_at_par_and_reset_by_pard) {
  // Paragraph properties belong to the group state: \li5 and \qj hold for the paragraph ended
  // inside the braces, and the closing brace brings back the \li170 set before them. \sl-300 then
  // adds to that, since no \pard comes between.
  const document d = read(head +
                          "\\pard\\li170\\fi-20\\ri30\\sb10\\sa120\\sl240\\slmult0\\keepn\\hyphpar0\\qc "
                          "heading\\par\\pard\\li170 body\\par"
                          "{\\pard\\li5\\qj in a group\\par}\\sl-300 after\\par\\par}");
  ASSERT_EQ(d.paragraphs.size(), 5u);
  EXPECT_EQ(d.paragraphs[0].plain(), u"heading");
  EXPECT_EQ(d.paragraphs[0].format, (paragraph_format{.left_indent = 170,
                                                      .first_indent = -20,
                                                      .right_indent = 30,
                                                      .space_before = 10,
                                                      .space_after = 120,
                                                      .line_spacing = 240,
                                                      .keep_with_next = true,
                                                      .align = alignment::centre}));
  EXPECT_EQ(d.paragraphs[1].format, (paragraph_format{.left_indent = 170}));
  EXPECT_EQ(d.paragraphs[2].format, (paragraph_format{.left_indent = 5, .align = alignment::justify}));
  EXPECT_EQ(d.paragraphs[3].plain(), u"after");
  EXPECT_EQ(d.paragraphs[3].format, (paragraph_format{.left_indent = 170, .line_spacing = -300}));
  // The second of two \par in a row ends a paragraph without text, which is kept. Nothing follows
  // the last \par, so it opens no sixth paragraph.
  EXPECT_TRUE(d.paragraphs[4].runs.empty());
}

TEST(rtf_document, font_table_without_inner_groups_and_with_alternates) {
  // Here semicolons alone part the fonts. The alternate name sits in a \* group in the middle of
  // an entry and must not leak into it, or the font would be called WdWingdings. No font 7 is
  // declared, so the last letter gets the default format.
  const document d = read(
      "{\\rtf1{\\fonttbl\\f0\\froman Times;\\f3\\fnil{\\*\\falt Wd}Wingdings;}"
      "\\f3\\'e0\\f0 t\\f7 u}");
  ASSERT_EQ(d.paragraphs.size(), 1u);
  EXPECT_EQ(d.paragraphs[0].runs, (std::vector<run>{{u"→", arrow}, {u"t", {.font = u"Times"}}, {u"u", {}}}));
}

TEST(rtf_malformed, never_crashes_and_keeps_what_it_can) {
  struct malformed_case {
    std::string in;
    text plain;  // of all paragraphs joined
  };
  // A reader that called itself once per group would risk running out of stack at this depth.
  const std::string deep_open(100000, '{');
  const std::string deep_close(100000, '}');
  const malformed_case cases[] = {
      {"", u""},
      {"{", u""},
      {"}", u""},
      {"}}}{a", u"a"},
      {"{\\rtf1 x\\", u"x"},
      {"{\\rtf1 x{\\*\\cut off", u"x"},
      {"{\\rtf1 x\\'", u"x"},
      {"{\\rtf1 x\\'4", u"x"},
      {"{\\rtf1 x\\'4y}", u"xy"},
      {"{\\rtf1 x\\'zz}", u"xzz"},
      {"{\\rtf1 \\u", u""},
      {"{\\rtf1 \\u99999999999999999999999?x}", u"\uFFFDx"},
      {"{\\rtf1 \\u-99999999999999999999999?x}", u"\uFFFDx"},
      {"{\\rtf1 \\fs99999999999999999999 \\li-99999999999999 \\expndtw99999999999999 x}", u"x"},
      {"{\\rtf1 \\cf-5\\f-1\\cf2147483648 x}", u"x"},
      {"{\\rtf1 \\uc99999999\\u1041 abcdefghijklmnopqrstuvwxyz}", u"Бqrstuvwxyz"},
      {"{\\rtf1 \\uc-3\\u1041 ab}", u"Бab"},
      {"{\\rtf1{\\fonttbl{\\f0 Arial", u""},
      {"{\\rtf1{\\colortbl;\\red999\\green-4;}{\\cf1 r}}", u"r"},
      {"{\\rtf1 \\*\\* x}", u" x"},
      {"{\\rtf1 " + std::string(1000, 'w') + "}", text(1000, u'w')},
      {"{\\rtf1 \\" + std::string(1000, 'w') + "1 x}", u"x"},
      {std::string("{\\rtf1 a\0b\xff}", 12), text(u"a\0b\u044F", 4)},
      {deep_open + "z" + deep_close, u"z"},
      {deep_close + deep_open + "z", u"z"},
  };
  for (const auto& c : cases) {
    const document d = read(c.in);
    text all;
    for (const paragraph& p : d.paragraphs) all += p.plain();
    // The input is cut to 60 characters so that a failure doesn't print 100000 braces.
    EXPECT_EQ(all, c.plain) << c.in.substr(0, 60);
  }
}

TEST(rtf_malformed, a_flood_of_braces_still_matches_them) {
  const std::string open(100000, '{');
  const std::string close(100000, '}');
  // Bold is set in the innermost group and y follows after all the inner ones have closed. Were
  // the reader to lose count of the depth, y would come out bold or fall outside the document
  // group.
  const document d = read("{\\rtf1 " + open + "\\b x" + close + "y}");
  ASSERT_EQ(d.paragraphs.size(), 1u);
  // Asserted rather than expected, because the lines below index both runs.
  ASSERT_EQ(d.paragraphs[0].runs.size(), 2u);
  EXPECT_TRUE(d.paragraphs[0].runs[0].format.bold);
  EXPECT_FALSE(d.paragraphs[0].runs[1].format.bold);
  EXPECT_EQ(d.paragraphs[0].plain(), u"xy");
}

}  // namespace
}  // namespace lexor::rtf
