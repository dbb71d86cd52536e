#pragma once
// Where the settings file lexor.ini is kept: beside the program when it can be
// written there and no other user may write the program's folder, else in
// the user's configuration folder ($XDG_CONFIG_HOME/lexor, by default
// ~/.config/lexor). Every function here runs at the program's start, before
// any write of the file; none of them holds anything after it returns.
#include <filesystem>
#include <optional>
#include <string>

#include "text/text.h"

namespace lexor {

// The two environment variables that name the user's configuration folder;
// nullopt for a variable that is not set.
struct user_environment {
  std::optional<std::string> xdg_config_home;
  std::optional<std::string> home;

  // Reads the environment (getenv: not while another thread changes it).
  static user_environment of_this_process();
};

// $XDG_CONFIG_HOME/lexor, or $HOME/.config/lexor when XDG_CONFIG_HOME is unset,
// empty or not an absolute path; nullopt when neither gives an absolute path,
// or HOME names no existing folder.
// A relative folder would move with the current directory, which the program
// changes to its own folder. Makes nothing.
std::optional<std::filesystem::path> user_settings_folder(const user_environment& env);

// True when the settings file layer can store into file: an existing regular
// file that this process may read and write and that has a write bit (a file
// with none is read-only, for root too), or, with may_create, a missing file
// in a folder that this process may write. A symbolic link is judged by the
// link rule (records/file_safety.h): a refused one is never storable, a
// followed one by the file it leads to, which must exist. Writes nothing.
bool settings_file_storable(const std::filesystem::path& file, bool may_create);

enum class settings_place {
  beside_program,  // lexor.ini in the program's folder
  user_folder,     // lexor.ini in the user's configuration folder
  not_writable,    // no place where it can be written: read only, if at all
};

struct settings_location {
  std::filesystem::path file;
  settings_place place = settings_place::not_writable;
  // The lexor.ini beside the program when it is a symbolic link that the link
  // rule refuses (neither read nor copied), for the player to be told; else
  // the one in the user's settings folder when that is such a link and no
  // place is left (in_user_folder); empty otherwise.
  std::filesystem::path refused_link;
  bool in_user_folder = false;
};

// What the player is told at the start about a refused link, naming it, the
// reason and where the statistics are kept instead; empty when there is none.
text refused_link_notice(const settings_location& found);

// Chooses the settings file of a program in program_dir (an absolute path).
// The program's folder is used only when no other user may write it
// (folder_is_private): in a folder of others, anyone could put a link or a
// file of their own in the settings file's place. Then:
// 1. program_dir/lexor.ini when it exists and can be written;
// 2. program_dir/lexor.ini, to be made there, when may_create_beside and the
//    folder can be written (a portable copy or the build tree; an installed
//    program leaves its shared binary folder alone);
// 3. lexor.ini in the user's settings folder, which is made (mode 0700) when
//    missing, when it can be written there; when that file does not exist
//    yet and program_dir/lexor.ini can be read (a regular file, reached by
//    the link rule), it starts as a copy of it (mode 0600), so the
//    statistics stored beside the program go on;
// 4. otherwise not_writable, with the first of those files that exists and can
//    be read (the user's, then the program's), else the program's path; a
//    refused link in the user's folder is then named in refused_link.
// May make the user's folder and the copy; writes nothing else.
settings_location locate_settings(const std::filesystem::path& program_dir, bool may_create_beside,
                                  const user_environment& env);

}  // namespace lexor
