// What the game does when the display goes away under it. Left to Xlib, an X error naming a
// window another client destroyed ends the process at once (its default error handler prints
// and exits), and so does a lost connection to the X server: nothing saved, no "Shutdown".
// These handlers hand both to the game instead. Process-wide, like Xlib's own.
#pragma once

#include <functional>

namespace DisplayLoss
{
// windowLost runs once, on the first error that names a window or drawable no longer there:
// the game can close its window and shut down as usual. Later such errors are ignored.
// connectionLost runs when the connection itself is gone; Xlib cannot go on, so the process
// ends with exit code 1 when it returns, and it must not touch the display.
void install(std::function<void()> windowLost, std::function<void()> connectionLost);
// Forgets the actions. The handlers stay for the life of the process: errors about a destroyed
// window may still be on their way when the game is gone, and Xlib's own would end it for them.
void clearActions();
} // namespace DisplayLoss
