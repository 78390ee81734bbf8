/*
 * Works out where a new window may go by narrowing SFML's desktop mode to the work area published
 * on the X root window. It opens a display connection of its own for the two property reads and
 * closes it before returning. Without a display or a usable property the full desktop size stands.
 */
#include "app/Desktop.hpp"

#include <SFML/Window/VideoMode.hpp>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace
{
// A CARDINAL list property of the root window; empty when it is not there.
std::vector<unsigned long> rootCardinals(Display* display, const char* name)
{
    std::vector<unsigned long> values;
    // True asks for an existing atom, so looking a name up doesn't create it on the server.
    const Atom property = XInternAtom(display, name, True);
    if (property == None)
        return values;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) == Success &&
        type == XA_CARDINAL && format == 32 && data)
    {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    // Outside the check above, since a property of another type can also come with a buffer to
    // free.
    if (data)
        XFree(data);
    return values;
}
} // namespace

sf::IntRect desktopArea()
{
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    sf::IntRect area(0, 0, static_cast<int>(desktop.width), static_cast<int>(desktop.height));
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return area;
    // Four numbers per desktop: x, y, width and height.
    const auto workArea = rootCardinals(display, "_NET_WORKAREA");
    const auto current = rootCardinals(display, "_NET_CURRENT_DESKTOP");
    // Desktop 1 starts at item 4, so the list needs at least 8 items; a missing current desktop
    // counts as 0.
    const std::size_t first = 4 * (current.empty() ? 0 : current.front());
    if (workArea.size() >= first + 4 && workArea[first + 2] > 0 && workArea[first + 3] > 0)
    {
        const sf::IntRect published(static_cast<int>(workArea[first]), static_cast<int>(workArea[first + 1]),
                                    static_cast<int>(workArea[first + 2]), static_cast<int>(workArea[first + 3]));
        // A 1920x1080 mode and a work area of 3840x1053 at (0, 27) give 1920x1053 at (0, 27).
        sf::IntRect both;
        if (area.intersects(published, both))
            area = both;
    }
    XCloseDisplay(display);
    return area;
}
