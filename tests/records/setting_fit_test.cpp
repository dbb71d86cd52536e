/*
 * Runs why_setting_misfits and fits_setting over one table of values and checks that the two
 * agree: a value fits just when the reason is none. A value expected to fit also goes through
 * write_setting and read_text_setting on a lexor.ini in a temporary folder, so the prediction is
 * held against a real read.
 */
#include "records/setting_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "records/settings.h"
#include "records/settings_keys.h"
#include "tests/support/temp_folder.h"
#include "text/strings.h"

namespace lexor {
namespace {

struct misfit_case {
  const char* description;
  text value;
  setting_misfit expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// misfit_case.
void PrintTo(const misfit_case& c, std::ostream* out) { *out << c.description; }

class setting_fit_test : public ::testing::TestWithParam<misfit_case> {};

// The reason named, the agreement with fits_setting, and for a value that
// fits, that it does come back from a real file as it was typed.
TEST_P(setting_fit_test, names_the_reason_a_read_would_change_the_value) {
  const misfit_case& c = GetParam();
  EXPECT_EQ(why_setting_misfits(c.value), c.expected);
  EXPECT_EQ(fits_setting(c.value), c.expected == setting_misfit::none);
  if (c.expected == setting_misfit::none) {
    testing::temp_folder folder;
    const text file = (folder / "lexor.ini").u16string();
    write_setting(file, section::game, key::last_user, c.value);
    // Reading drops the outer spaces, so "  Анна  " comes back as "Анна" and the expected side is
    // trimmed too.
    EXPECT_EQ(read_text_setting(file, section::game, key::last_user), trim_spaces(c.value));
  }
}

text repeated(text_view piece, int times) {
  text out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The limit counts stored bytes: "я" takes one in the code page, "ü" two in UTF-8, so 127 of them
// make 254 and 128 make 256. The NUL case passes its length 5, since a text built from the bare
// literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    values, setting_fit_test,
    ::testing::Values(
        misfit_case{"a plain name", u"Анна", setting_misfit::none},
        misfit_case{"spaces around it, which the name loses anyway", u"  Анна  ", setting_misfit::none},
        misfit_case{"a tab inside", u"Анна\tМария", setting_misfit::none},
        misfit_case{"one quote only", u"\"Анна", setting_misfit::none},
        misfit_case{"254 letters of the code page", repeated(u"я", 254), setting_misfit::none},
        misfit_case{"254 bytes of UTF-8", repeated(u"ü", 127), setting_misfit::none},
        misfit_case{"a line break inside", u"Ан\r\nна", setting_misfit::line_break},
        misfit_case{"a line feed at the end", u"Анна\n", setting_misfit::line_break},
        misfit_case{"a line break and quotes: the break is named", u"\"Анна\"\r", setting_misfit::line_break},
        misfit_case{"a tab first", u"\tАнна", setting_misfit::edge_tab},
        misfit_case{"a tab last, behind a space", u" Анна\t ", setting_misfit::edge_tab},
        misfit_case{"double quotes around it", u"\"Анна\"", setting_misfit::enclosing_quotes},
        misfit_case{"single quotes around it, within spaces", u" 'Анна' ", setting_misfit::enclosing_quotes},
        misfit_case{"255 letters of the code page", repeated(u"я", 255), setting_misfit::too_long},
        misfit_case{"256 bytes of UTF-8", repeated(u"ü", 128), setting_misfit::too_long},
        misfit_case{"a NUL inside", text(u"Ан\0на", 5), setting_misfit::other}));

}  // namespace
}  // namespace lexor
