#pragma once
// What the journal's files share and nothing else needs. Each call reads
// only what it is given (and, for the identities, /proc); any thread.
#include <cstdint>
#include <string>
#include <vector>

namespace lexor::journal_detail {

// This process as no other, before or after it, on this machine: the boot,
// the process number and its start time.
std::string this_process_identity();
// True when the process of that identity is running now.
bool process_is_running(const std::string& identity);

// Candidate flags packed one bit per word, the first word in the lowest bit
// of the first byte; and back, nothing when the bytes do not hold count words.
std::vector<std::uint8_t> packed_flags(const std::vector<std::int16_t>& flags);
std::vector<std::int16_t> unpacked_flags(const std::vector<std::uint8_t>& bytes, std::int64_t count);

}  // namespace lexor::journal_detail
