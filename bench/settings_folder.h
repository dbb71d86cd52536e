#pragma once
// A program folder with a settings file of many players, as the program
// leaves it, for the benchmarks, in the benchmarks' own folder; removed
// again at the end.
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_folder.h"
#include "text/text.h"

namespace lexor::bench {

class settings_folder {
 public:
  // `players` players, each with the four keys the program writes; the
  // dictionary path, when given, as "Vocname".
  explicit settings_folder(int players, const std::string& dictionary = "/usr/share/lexor/r5.txt") {
    folder_ = folder_for(players);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const std::string player_word = "\xC8\xE3\xF0\xEE\xEA";  // "Игрок" in Windows-1251
    std::string bytes = "[Game]\r\nUserNumber=" + std::to_string(players) + "\r\nlastuser=" + player_word +
                        " 1\r\nlastlevel=3\r\nWhoStarts=1\r\n"
                        "computer_games=500\r\ncomputer_wins=300\r\ncomputer_rating=60\r\n";
    for (int i = 1; i <= players; ++i) {
      const std::string n = std::to_string(i);
      bytes += "[User" + n + "]\r\nusername=" + player_word + " " + n +
               "\r\nuserrating=" + std::to_string(i % 101) + "\r\nusergames=" + std::to_string(i % 300) +
               "\r\nuserwins=" + std::to_string(i % 150) + "\r\n";
    }
    bytes += "[Voc]\r\nVocname=" + dictionary + "\r\n";
    std::ofstream(file(), std::ios::binary) << bytes;
  }
  ~settings_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  settings_folder(const settings_folder&) = delete;
  settings_folder& operator=(const settings_folder&) = delete;

  // The folder that the settings file of `players` players is made in.
  static std::filesystem::path folder_for(int players) {
    return bench_folder() / ("settings-" + std::to_string(players));
  }

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path file() const { return folder_ / "lexor.ini"; }
  text settings_path() const { return file().u16string(); }
  text program_dir() const { return folder_.u16string(); }

 private:
  std::filesystem::path folder_;
};

}  // namespace lexor::bench
