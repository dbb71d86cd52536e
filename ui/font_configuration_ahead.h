#pragma once
// The system's font configuration, read on a thread of its own while the
// program connects to the display.
//
// Reading the font configuration (the files that say which faces the system
// has, which face stands in for which, and how each is drawn) is the largest
// single piece of work between the start and the first frame of the main
// window. The toolkit does it on the main thread when the first window asks
// for a font, after the connection to the display has been made; begun at the
// start on a thread of its own, it runs alongside that connection, and the
// toolkit finds it done. The configuration read is the very one the toolkit
// would read: the font library keeps one per process, and reading it is safe
// from any thread.
#include <thread>

namespace lexor {

class font_configuration_ahead {
 public:
  // Begins reading the configuration on a thread of its own. When no thread
  // can be had, begins nothing: the toolkit then reads the configuration
  // itself when it is first needed, as it always would.
  font_configuration_ahead();
  // Waits until the reading is done; returns at once when it is done or never
  // began, so it may be called any number of times. Called before the first
  // font is asked for, it keeps the toolkit from reading the configuration a
  // second time alongside (which would be harmless, only wasted).
  void wait();
  // Waits as wait() does.
  ~font_configuration_ahead();

  font_configuration_ahead(const font_configuration_ahead&) = delete;
  font_configuration_ahead& operator=(const font_configuration_ahead&) = delete;

 private:
  std::thread reader_;
};

}  // namespace lexor
