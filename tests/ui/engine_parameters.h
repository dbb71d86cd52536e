#pragma once
// The program object's side of the parameters dialog over the engine's
// objects of a test, as game_app answers it, without its windows.
#include <functional>
#include <utility>

#include "tests/engine/engine_objects.h"
#include "ui/parameters_owner.h"

namespace lexor::testing {

struct engine_parameters : parameters_owner {
  engine_objects& objects;
  std::function<void()> on_exit;

  explicit engine_parameters(engine_objects& engine, std::function<void()> exit = {})
      : objects(engine), on_exit(std::move(exit)) {}

  const text& settings_path() const override { return objects.state.settings_path; }
  const text& data_dir() const override { return objects.game.data_dir(); }
  void take_stored_parameters(loaded_players players, const side_statistics& computer) override {
    objects.game.take_stored_parameters(std::move(players), computer);
  }
  start_result begin_game(const start_request& request, const std::function<void()>& close_dialog) override {
    return objects.game.begin_game(request, close_dialog);
  }
  void show_message(const text& t) override { objects.view.show_message(t); }
  void exit_program() override {
    if (on_exit) on_exit();
  }
};

}  // namespace lexor::testing
