/*
 * Turns the executable's folder into the set of paths the rest of the program uses.
 * locate_program_files cleans that folder, looks for data in it, falls back to the installed
 * folder, and passes what it found on to locate_settings. The finished program_files then feeds
 * path_from_program_dir and the first-start choice of a dictionary. The is_regular_file and
 * is_directory tests take an error_code, so one that fails counts as not found instead of
 * throwing.
 */
#include "engine/program_files.h"

#include <filesystem>
#include <system_error>

#include "records/game_settings.h"
#include "records/settings.h"

namespace lexor {

namespace fs = std::filesystem;

namespace {

constexpr text_view data_file_names[] = {u"r4.txt",          u"r5.txt",   u"r6.txt", computer_won_picture,
                                         player_won_picture, draw_picture};

text joined_path(text_view dir, text_view name) {
  constexpr auto separator = static_cast<char16_t>(fs::path::preferred_separator);
  text path(dir);
  // An empty folder gets no separator, so the bare name stays relative instead of pointing at the
  // root.
  if (!path.empty() && path.back() != separator) path += separator;
  path += name;
  return path;
}

// Absolute, without "." and ".." steps and without a separator at the end.
fs::path clean_folder(const fs::path& folder) {
  std::error_code ec;
  fs::path full = folder.empty() ? fs::current_path(ec) : fs::absolute(folder, ec);
  if (ec) full = folder;
  full = full.lexically_normal();
  // Normalising keeps a trailing separator: /opt/x/ has no file name and is cut to /opt/x, while a
  // bare root has no relative part and stays whole. The first-start check compares folders as
  // texts, so both must have this one form.
  if (!full.has_filename() && full.has_relative_path()) full = full.parent_path();
  return full;
}

}  // namespace

program_files program_files_in(text_view folder) {
  return {text(folder), text(folder), settings_path_in(folder), true};
}

bool holds_program_data(text_view folder) {
  std::error_code ec;
  for (text_view name : data_file_names)
    if (fs::is_regular_file(fs::path(folder) / fs::path(name), ec)) return true;
  return false;
}

program_files locate_program_files(text_view program_dir, text_view installed_data,
                                   const user_environment& env) {
  const fs::path dir = clean_folder(fs::path(program_dir));
  fs::path data = dir;
  const bool data_beside = holds_program_data(dir.u16string());
  if (!data_beside) {
    // With /opt/x/bin and ../share/x this gives /opt/x/share/x.
    const fs::path installed = clean_folder(dir / fs::path(installed_data));
    std::error_code ec;
    if (fs::is_directory(installed, ec)) data = installed;
  }
  const settings_location settings = locate_settings(dir, data_beside, env);
  return {dir.u16string(), data.u16string(), settings.file.u16string(),
          settings.place != settings_place::not_writable, refused_link_notice(settings)};
}

text settings_path_in(text_view folder) { return joined_path(folder, settings_file_name); }

text picture_path_in(text_view data_dir, text_view picture_name) {
  return joined_path(data_dir, picture_name);
}

text path_from_program_dir(const program_files& files, text_view path) {
  const fs::path given(path);
  if (path.empty() || given.is_absolute()) return text(path);
  return (fs::path(files.program_dir) / given).u16string();
}

bool choose_standard_dictionary_on_first_start(const program_files& files) {
  // A program in a folder of its own (the build tree, a portable copy) starts
  // as it always did, with no dictionary chosen.
  if (!files.settings_kept || files.settings_path.empty() || files.data_dir == files.program_dir)
    return false;
  std::error_code ec;
  // symlink_status does not follow links, so even a dangling link at the settings path counts as
  // an existing file and nothing is stored.
  if (fs::exists(fs::symlink_status(fs::path(files.settings_path), ec))) return false;
  const text dictionary = joined_path(files.data_dir, standard_dictionary_name);
  if (!fs::is_regular_file(fs::path(dictionary), ec) || !fits_setting(dictionary)) return false;
  store_dictionary(files.settings_path, dictionary);
  return true;
}

}  // namespace lexor
