/*
 * Matches names byte by byte through a 256-entry table built at compile time, in which a byte that
 * is no capital stands for itself. folded_hash does no folding of its own, so names that differ
 * only in case hash alike only after fold.
 */
#include "records/profile_case.h"

#include <array>
#include <cstdint>

#include "text/strings.h"

namespace lexor {
namespace {

// Case folding of the code page: Latin A-Z and the Cyrillic capitals of
// Windows-1251 to their small letters.
constexpr std::array<unsigned char, 256> make_fold_table() {
  std::array<unsigned char, 256> t{};
  for (std::size_t i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (std::size_t i = 'A'; i <= 'Z'; ++i) t[i] = static_cast<unsigned char>(i + 32);
  for (std::size_t i = 0xC0; i <= 0xDF; ++i) t[i] = static_cast<unsigned char>(i + 32);
  // Capitals outside the two runs above, each with its small letter: Ё is 0xA8 and folds to 0xB8,
  // which no fixed step of 32 would give.
  constexpr unsigned char pairs[][2] = {
      {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
      {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
      {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
  };
  for (const auto& p : pairs) t[p[0]] = p[1];
  return t;
}
constexpr auto fold_table = make_fold_table();

}  // namespace

std::string fold(std::string_view name) {
  std::string r(name);
  for (char& c : r) c = static_cast<char>(fold_table[static_cast<unsigned char>(c)]);
  return r;
}

bool folds_to(std::string_view name, std::string_view folded) {
  if (name.size() != folded.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Both sides are compared as unsigned char: where char is signed, byte 0xE0 would be -32 and
    // never equal the table's 224.
    if (fold_table[static_cast<unsigned char>(name[i])] != static_cast<unsigned char>(folded[i]))
      return false;
  }
  return true;
}

// FNV-1a.
std::size_t folded_hash(std::string_view folded) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : folded) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return static_cast<std::size_t>(h);
}

std::string_view trim_blanks(std::string_view s) { return trimmed(s, std::string_view(" \t")); }

}  // namespace lexor
