// A body's forces or impulses: a short list kept in place, so that a body's state is plain
// data a simulation can copy. A push beyond the list's room is added onto its last entry, so
// the total acting on the body stays whole.
#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

template <std::size_t Capacity>
class PushList
{
public:
    PushList() = default;
    PushList(std::initializer_list<sf::Vector2f> values)
    {
        for (const sf::Vector2f& value : values)
            push_back(value);
    }

    void push_back(sf::Vector2f value)
    {
        if (count < Capacity)
            items[count++] = value;
        else
            items[Capacity - 1] += value;
    }
    // The emptied entries are zeroed, so equal lists are equal bytes.
    void clear()
    {
        for (std::uint32_t i = 0; i < count; ++i)
            items[i] = {};
        count = 0;
    }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

    const sf::Vector2f* begin() const { return items; }
    const sf::Vector2f* end() const { return items + count; }
    sf::Vector2f* begin() { return items; }
    sf::Vector2f* end() { return items + count; }
    const sf::Vector2f* data() const { return items; }
    const sf::Vector2f& operator[](std::size_t index) const { return items[index]; }
    sf::Vector2f& operator[](std::size_t index) { return items[index]; }

private:
    std::uint32_t count = 0;
    sf::Vector2f items[Capacity] = {};
};
