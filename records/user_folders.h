#pragma once
// The user's own folders by the XDG base directories: the settings file's
// configuration folder and the journal's data folder are found and made
// alike. Nothing here keeps anything between calls.
#include <filesystem>
#include <optional>
#include <string>

namespace lexor {

// The value of an environment variable; nullopt when it is not set. Reads the
// environment (getenv: not while another thread changes it).
std::optional<std::string> environment_variable(const char* name);

// The user's folder of lexor of one kind: xdg/lexor when xdg (the value of
// the kind's XDG variable) is an absolute path, else home/below_home/lexor
// when home is an absolute path of an existing folder; nullopt otherwise. A
// relative folder would move with the current directory, so it is passed
// over; the home folder itself is never made (a HOME that does not exist, as
// for a system user, gives no folder). Makes nothing.
std::optional<std::filesystem::path> user_folder_of(const std::optional<std::string>& xdg,
                                                    const std::optional<std::string>& home,
                                                    const std::filesystem::path& below_home);

// Makes every missing level of folder with mode 0700, as the XDG base
// directories ask of the user's folders; true when it then is a folder.
// Levels that exist are left as they are.
bool make_private_folder(const std::filesystem::path& folder);

}  // namespace lexor
