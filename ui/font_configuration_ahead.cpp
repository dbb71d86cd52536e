#include "ui/font_configuration_ahead.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace lexor {

font_configuration_ahead::font_configuration_ahead() {
  try {
    // Loads the process's configuration and the font lists it names, once;
    // every later call (the toolkit's among them) finds it loaded.
    reader_ = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread to be had: nothing begun, nothing lost.
  }
}

void font_configuration_ahead::wait() {
  if (reader_.joinable()) reader_.join();
}

font_configuration_ahead::~font_configuration_ahead() { wait(); }

}  // namespace lexor
