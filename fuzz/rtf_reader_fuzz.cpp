// The RTF reader: any bytes give a document without harm, and a text
// written into a document with the usual escapes reads back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "text/code_page.h"
#include "text/rtf_reader.h"

namespace {

using lexor::text;

// The reader's own promises about any document it returns.
void check_document(const lexor::rtf::document& doc) {
  for (const auto& paragraph : doc.paragraphs) {
    for (std::size_t i = 0; i < paragraph.runs.size(); ++i) {
      FUZZ_CHECK(!paragraph.runs[i].chars.empty());
      // A run ends where the format changes.
      if (i > 0) FUZZ_CHECK(!(paragraph.runs[i].format == paragraph.runs[i - 1].format));
    }
  }
}

// The bytes as the text of a document: braces and backslashes escaped,
// bytes above 0x7F as \'xx, line breaks as paragraph marks.
std::string escaped(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\par\n";
    } else if (b >= 0x80) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check_document(lexor::rtf::read(bytes));

  // Plain text in a document: the same characters in the same paragraphs.
  std::string plain(bytes);
  std::erase(plain, '\r');
  const auto doc =
      lexor::rtf::read("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Arial;}}\n" + escaped(plain) + "}");
  check_document(doc);
  text read_back;
  for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
    if (i > 0) read_back += u'\n';
    read_back += doc.paragraphs[i].plain();
  }
  // A last paragraph without its mark stays; an empty one is not kept.
  text expected = lexor::decode_cp1251(plain);
  if (!expected.empty() && expected.back() == u'\n') expected.pop_back();
  FUZZ_CHECK(read_back == expected);
  return 0;
}
