/*
 * Finds out why a typed value would not survive being stored and read back: it asks fits_setting
 * first, then tries the known causes in turn, and answers other when none of them explains the
 * change.
 */
#include "records/setting_fit.h"

#include <string>

#include "records/profile_file.h"
#include "records/settings.h"
#include "text/strings.h"

namespace lexor {

setting_misfit why_setting_misfits(text_view value) {
  if (fits_setting(value)) return setting_misfit::none;
  if (value.find_first_of(u"\r\n") != text_view::npos) return setting_misfit::line_break;
  const text spaced = trim_spaces(value);
  if (!spaced.empty() && (spaced.front() == u'\t' || spaced.back() == u'\t')) return setting_misfit::edge_tab;
  if (spaced.size() >= 2 && (spaced.front() == u'"' || spaced.front() == u'\'') &&
      spaced.back() == spaced.front())
    return setting_misfit::enclosing_quotes;
  const std::string stored = encode_setting(spaced);
  // Enclosing quotes and edge tabs are ruled out by now, so a shorter result is put down to
  // length.
  if (profile_value_as_read(stored).size() < stored.size()) return setting_misfit::too_long;
  return setting_misfit::other;
}

}  // namespace lexor
