#pragma once
// The rules document, read by our RTF reader, as a Qt text document.
#include <QTextDocument>
#include <QTextFormat>

#include "text/rtf_reader.h"

namespace lexor {

// Marks a heading that should stay on one page with the paragraph after it;
// a scrolling view has no pages, so only printing would look at it.
constexpr int keep_with_next_property = QTextFormat::UserProperty + 1;

// Fills `target` (emptied first) with the paragraphs of `source`.
void fill_text_document(QTextDocument& target, const rtf::document& source);

}  // namespace lexor
