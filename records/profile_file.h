#pragma once
// A private-profile (INI) file read and written line by line, byte for byte:
// sections and keys match without regard to case, a write changes only the
// affected line and replaces the file atomically. Works on raw bytes; the
// caller decodes values.
#include <filesystem>
#include <string>
#include <string_view>

namespace lexor {

// The value of key in section, cut to buffer_size - 1 bytes, or default_value
// when the file, section or key is missing or the value is empty.
std::string read_profile_string(const std::filesystem::path& file, std::string_view section,
                                std::string_view key, std::string_view default_value = {},
                                std::size_t buffer_size = 255);

// Stores key=value in section; creates the key, the section or the file as
// needed. CR and LF never reach the file. False when the file could not be written.
bool write_profile_string(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view value);

}  // namespace lexor
