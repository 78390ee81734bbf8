/*
 * Routes Xlib's two process-wide error handlers to callbacks kept in one static, since the
 * handlers are plain functions that carry no state.
 */
#include "app/DisplayLoss.hpp"

#include <X11/Xlib.h>

#include <cstdlib>
#include <utility>

namespace
{
struct Actions
{
    std::function<void()> windowLost;
    std::function<void()> connectionLost;
};

Actions& actions()
{
    static Actions instance;
    return instance;
}

// The exchange empties the slot before the call, so an error raised during the callback finds
// nothing to run.
int onError(Display*, XErrorEvent* event)
{
    // Other errors are left unanswered, as the media library's own requests may fail harmlessly.
    if (event->error_code == BadWindow || event->error_code == BadDrawable)
        if (auto lost = std::exchange(actions().windowLost, {}))
            lost();
    return 0;
}

int onConnectionLost(Display*)
{
    if (auto lost = std::exchange(actions().connectionLost, {}))
        lost();
    // Skips static destructors and exit handlers, which might still use the dead connection.
    std::_Exit(1);
}
} // namespace

namespace DisplayLoss
{
void install(std::function<void()> windowLost, std::function<void()> connectionLost)
{
    actions() = {std::move(windowLost), std::move(connectionLost)};
    XSetErrorHandler(onError);
    XSetIOErrorHandler(onConnectionLost);
}

void clearActions() { actions() = {}; }
} // namespace DisplayLoss
