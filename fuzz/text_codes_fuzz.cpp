// The text codes: every byte survives the code page both ways, UTF-8 reads
// back as written, and a text stored by the settings layer reads back as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "records/settings.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace {

using lexor::text;

bool has_surrogate(const text& t) {
  for (char16_t c : t)
    if (c >= 0xD800 && c <= 0xDFFF) return true;
  return false;
}

bool has_surrogate_pair(const text& t) {
  for (std::size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i] >= 0xD800 && t[i] <= 0xDBFF && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF) return true;
  return false;
}

void check_bytes(std::string_view bytes) {
  // The code page: one character a byte, and the same bytes back.
  const text decoded = lexor::decode_cp1251(bytes);
  FUZZ_CHECK(decoded.size() == bytes.size());
  FUZZ_CHECK(lexor::encode_cp1251(decoded) == std::string(bytes));

  bool ascii = true;
  for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  FUZZ_CHECK(lexor::is_ascii(bytes) == ascii);

  // UTF-8: what decodes encodes to the same bytes; only well-formed bytes
  // decode, and those that do not hold a character beyond U+FFFF.
  const auto wide = lexor::decode_utf8(bytes);
  const bool valid = lexor::is_valid_utf8(bytes);
  if (wide) {
    FUZZ_CHECK(valid);
    FUZZ_CHECK(lexor::encode_utf8(*wide) == bytes);
  } else if (valid) {
    bool four_byte_lead = false;
    for (char c : bytes) four_byte_lead = four_byte_lead || static_cast<unsigned char>(c) >= 0xF0;
    FUZZ_CHECK(four_byte_lead);
  }
  if (ascii) FUZZ_CHECK(valid && wide == text(bytes.begin(), bytes.end()));
  // Stored bytes that are not UTF-8 are the code page's, and are stored again as they were.
  if (ascii || !valid) FUZZ_CHECK(lexor::encode_setting(lexor::decode_setting(bytes)) == bytes);
}

void check_text(const text& t) {
  // The code page holds the text or says it does not.
  if (const auto single = lexor::encode_cp1251(t)) {
    FUZZ_CHECK(lexor::decode_cp1251(*single) == t);
  } else {
    bool missing = false;
    for (char16_t c : t) missing = missing || !lexor::encode_cp1251(c);
    FUZZ_CHECK(missing);
  }

  // UTF-8 of any text is well-formed; without surrogates it decodes to the text.
  const std::string utf8 = lexor::encode_utf8(t);
  FUZZ_CHECK(lexor::is_valid_utf8(utf8));
  const auto back = lexor::decode_utf8(utf8);
  FUZZ_CHECK(back.has_value() == !has_surrogate_pair(t));
  if (!has_surrogate(t)) FUZZ_CHECK(back == t);

  // The settings layer's choice of code reads back as the same text.
  if (!has_surrogate(t)) FUZZ_CHECK(lexor::decode_setting(lexor::encode_setting(t)) == t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check_bytes(bytes);
  // The same bytes as UTF-16 code units, and as the code page's characters.
  text units;
  for (std::size_t i = 0; i + 1 < size; i += 2) units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  check_text(units);
  FuzzedDataProvider input(data, size);
  check_text(lexor::fuzz::any_text(input, size));
  return 0;
}
