#pragma once
// What waits for a window's first paint: the program's icon, and the moment
// itself for the start-up benchmark (bench/startup_timings.cpp).
#include <QIcon>
#include <functional>

class QWidget;

namespace lexor {

// Runs `then` from the event loop once the window (or one of its controls)
// has painted itself for the first time and that frame is done.
void after_first_paint(QWidget* window, std::function<void()> then);

// The program's icon from its resources, in the sizes a window icon is drawn
// at (16 to 64 pixels); read without the icon theme, decoded when first drawn.
QIcon program_icon();

// Sets the program's icon on every window unless it is set already: after
// the main window's first paint, or before a question that comes up at
// start ahead of it.
void use_program_icon();

// When LEXOR_REPORT_FIRST_PAINT is set: once the window has painted itself
// for the first time, writes the system's monotonic clock in nanoseconds as
// one line to the standard output and ends the process at once, without
// the windows' teardown (whatever event loop runs then). Nothing at all when
// the variable is unset.
void report_first_paint_if_asked(QWidget* window);

}  // namespace lexor
