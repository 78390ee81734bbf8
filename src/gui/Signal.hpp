// Callbacks of a widget: `button->onPress([] { ... })` connects one. A handler may take the
// signal's arguments or none. Handlers run on the thread that feeds the GUI its events.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace gui
{
template <typename... Args>
class Signal
{
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for disconnect.
    template <typename F>
    unsigned connect(F handler)
    {
        if constexpr (std::is_invocable_v<F&, Args...>)
            handlers.push_back({nextId, Handler(std::move(handler))});
        else
        {
            static_assert(std::is_invocable_v<F&>, "a handler takes the signal's arguments or none");
            handlers.push_back({nextId, [handler = std::move(handler)](Args...) mutable { handler(); }});
        }
        return nextId++;
    }

    template <typename F>
    unsigned operator()(F handler)
    {
        return connect(std::move(handler));
    }

    bool disconnect(unsigned id)
    {
        for (auto it = handlers.begin(); it != handlers.end(); ++it)
            if (it->first == id)
            {
                handlers.erase(it);
                return true;
            }
        return false;
    }

    void disconnectAll() { handlers.clear(); }

    // Runs over a copy: a handler may connect, disconnect or drop the widget that owns this.
    void emit(Args... args) const
    {
        const auto current = handlers;
        for (const auto& entry : current)
            entry.second(args...);
    }

private:
    std::vector<std::pair<unsigned, Handler>> handlers;
    unsigned nextId = 1;
};
} // namespace gui
