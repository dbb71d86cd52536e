#pragma once
// Where the program's files are: its own folder, the data that come with it
// (dictionaries and result pictures) and the settings file lexor.ini.
#include "records/settings_location.h"
#include "text/text.h"

namespace lexor {

inline constexpr text_view standard_dictionary_name = u"r5.txt";
inline constexpr text_view computer_won_picture = u"cmpwin.gif";
inline constexpr text_view player_won_picture = u"plrwin.gif";
inline constexpr text_view draw_picture = u"draw.gif";

struct program_files {
  text program_dir;    // the executable's folder, absolute
  text data_dir;       // where the dictionaries and the result pictures stand
  text settings_path;  // lexor.ini
  // False when lexor.ini can be written nowhere: the statistics are not kept.
  bool settings_kept = true;
  // What the player is told at the start about the settings file's place
  // (refused_link_notice), or empty.
  text settings_notice = {};
};

// Everything in one folder, as in a portable copy of the program. Pure: the
// folder stands as given.
program_files program_files_in(text_view folder);

// The files of a program whose executable stands in program_dir (made
// absolute against the current directory). The data stand beside the
// executable when any of the program's data files is there (the build tree,
// a portable copy); else in installed_data, a folder relative to program_dir
// (relative, so that an installed tree can be moved), when that exists; else
// nowhere, and program_dir is named. The settings file is placed by
// locate_settings; it may be made beside the executable only when the data
// stand there too. Called once at start, before any window: it reads the
// file system, and locate_settings may make the user's settings folder and
// its first copy of lexor.ini there.
program_files locate_program_files(text_view program_dir, text_view installed_data,
                                   const user_environment& env);

// True when one of the standard dictionaries or result pictures stands in
// folder. Reads the file system only.
bool holds_program_data(text_view folder);

// The settings file's path in a folder, with the platform's separator (not
// doubled when the folder already ends in one). Pure.
text settings_path_in(text_view folder);
// A result picture's path in the data folder. Pure.
text picture_path_in(text_view data_dir, text_view picture_name);

// A path as the program opens it: a relative one (as a settings file edited
// by hand may name the dictionary) from the program's own folder, whatever
// the current folder of the process is; an absolute one as it stands. The
// empty path stays empty. Pure.
text path_from_program_dir(const program_files& files, text_view path);

// On the first start of an installed program (its data in a folder of their
// own), before any settings file exists, the standard dictionary of the data
// folder is stored as the chosen one, so that the first game can begin at
// once. True when it was stored. A copy that stands with its data starts
// with no dictionary chosen. Called at start, before the main window opens;
// it writes the settings file (and may wait for its lock).
bool choose_standard_dictionary_on_first_start(const program_files& files);

}  // namespace lexor
