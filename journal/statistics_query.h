#pragma once
// The statistics window's own reading of the journal, on a connection of its
// own that only reads: a journal may hold a hundred thousand games of a
// player, so the figures are worked out as the rows come, from the few
// columns they need, and only the newest games, which the window lists, are
// read whole. Each call opens a connection of its own and closes it before
// it returns, so it needs no game_journal and any thread may call it; it
// never writes or makes the file, and waits up to two seconds for another
// copy that holds the file.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "journal/journal_game.h"
#include "journal/statistics.h"
#include "text/text.h"

namespace lexor {

// The file is opened as the journal opens it (journal/journal_open.h): a
// symbolic link in its place is followed only by the link rule, and nothing
// is read through one that is not; statistics_refusal says why.

// Why the journal at journal_file is not read, as the player is told it:
// a symbolic link that the rule does not follow, one that leads nowhere, or
// a folder or another object in its place. nullopt when it may be read, or
// when there is no file there at all.
std::optional<text> statistics_refusal(const std::filesystem::path& journal_file);

// The figures of player_name's games (matched blind to letter case, as the
// journal and lexor.ini match names) in one pass over them oldest first,
// reading only the columns the figures need, and his newest `newest` games
// whole; both read at one moment of the file. Nothing when the file cannot
// be read as a journal; the file is never written.
statistics_read read_statistics(const std::filesystem::path& journal_file, text_view player_name,
                                std::size_t newest);

// The players of whom the journal holds games, by the name and number of
// each one's newest game, in the order of their names folded; a step
// through the index of players each, not a pass over every game.
struct statistics_player_row {
  text name;
  text section;
};
std::vector<statistics_player_row> read_statistics_players(const std::filesystem::path& journal_file);

}  // namespace lexor
