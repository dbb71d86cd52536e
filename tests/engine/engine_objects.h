#pragma once
// The engine's objects for one game around a temporary program folder, on a
// recording view and scripted draws: what the engine tests and the window
// tests build on. Free of any test framework, so Qt Test programs use it too.
#include "engine/gamesubs.h"
#include "engine/program_files.h"
#include "tests/engine/recording_view.h"
#include "tests/support/temp_folder.h"

namespace lexor::testing {

struct engine_objects {
  temp_folder folder;
  game_state state;
  recording_view view;
  scripted_random random;
  player_table players;
  gamesubs game{state, view, random, players, folder.text_path()};

  engine_objects() { state.settings_path = settings_path_in(folder.text_path()); }
};

}  // namespace lexor::testing
