#include "app/Desktop.hpp"

#include <SFML/Window/VideoMode.hpp>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace
{
// A CARDINAL list property of the root window; empty when it is not there.
std::vector<unsigned long> rootCardinals(Display* display, const char* name)
{
    std::vector<unsigned long> values;
    const Atom property = XInternAtom(display, name, True);
    if (property == None)
        return values;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, XA_CARDINAL, &type,
                           &format, &count, &remaining, &data) == Success &&
        type == XA_CARDINAL && format == 32 && data)
    {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return values;
}
} // namespace

sf::Vector2u desktopRoom()
{
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    sf::Vector2u room(desktop.width, desktop.height);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return room;
    // Four numbers per desktop: x, y, width and height.
    const auto area = rootCardinals(display, "_NET_WORKAREA");
    const auto current = rootCardinals(display, "_NET_CURRENT_DESKTOP");
    const std::size_t first = 4 * (current.empty() ? 0 : current.front());
    if (area.size() >= first + 4 && area[first + 2] > 0 && area[first + 3] > 0)
        room = {std::min(room.x, static_cast<unsigned>(area[first + 2])),
                std::min(room.y, static_cast<unsigned>(area[first + 3]))};
    XCloseDisplay(display);
    return room;
}
