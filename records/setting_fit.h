#pragma once
// Why a typed value cannot be stored as it was typed.
#include "text/text.h"

namespace lexor {

enum class setting_misfit {
  none,              // it comes back as it was (fits_setting)
  line_break,        // it holds a line break
  edge_tab,          // it begins or ends with a tab, which the file drops
  enclosing_quotes,  // it stands whole in a pair of quotes, which the file drops
  too_long,          // the file keeps only its beginning
  other,             // it comes back changed for some other reason
};

// Pure; any text.
// The first of the reasons above that applies to the value, in the order in
// which a read of the file would change it.
setting_misfit why_setting_misfits(text_view value);

}  // namespace lexor
