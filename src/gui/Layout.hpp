// Positions and sizes of widgets: plain numbers, percentages of the parent's size ("100%") and
// the arithmetic of the two. A layout is evaluated against the parent whenever it is read, so a
// percentage follows the parent when the parent is resized.
#pragma once

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>
#include <type_traits>

namespace gui
{
class Layout
{
public:
    Layout() = default;

    // A template, so that a literal 0 picks this and not the string constructor.
    template <typename T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
    Layout(T value) : value(static_cast<float>(value))
    {
    }

    // "42", "12.5" or "50%"; anything else is logged and reads as 0.
    Layout(const char* expression);
    Layout(const std::string& expression);

    // The value for a parent of the given size along this layout's axis.
    float evaluate(float parentSize) const;
    bool isConstant() const { return operation == Operation::Constant; }

    friend Layout operator+(const Layout& left, const Layout& right);
    friend Layout operator-(const Layout& left, const Layout& right);
    friend Layout operator*(const Layout& left, const Layout& right);
    friend Layout operator/(const Layout& left, const Layout& right);
    friend Layout operator-(const Layout& layout);

private:
    enum class Operation
    {
        Constant,
        Ratio,
        Add,
        Subtract,
        Multiply,
        Divide
    };
    struct Operands;

    static float apply(Operation operation, float left, float right);
    static Layout combine(Operation operation, const Layout& left, const Layout& right);

    Operation operation = Operation::Constant;
    // The constant, or the ratio of the parent's size.
    float value = 0.f;
    std::shared_ptr<const Operands> operands;
};

struct Layout2d
{
    Layout2d() = default;
    Layout2d(Layout x, Layout y) : x(std::move(x)), y(std::move(y)) {}
    Layout2d(sf::Vector2f vector) : x(vector.x), y(vector.y) {}

    sf::Vector2f evaluate(sf::Vector2f parentSize) const
    {
        return {x.evaluate(parentSize.x), y.evaluate(parentSize.y)};
    }

    Layout x;
    Layout y;
};

Layout2d operator+(const Layout2d& left, const Layout2d& right);
Layout2d operator-(const Layout2d& left, const Layout2d& right);
Layout2d operator*(const Layout2d& layout, const Layout& factor);
Layout2d operator/(const Layout2d& layout, const Layout& divisor);
} // namespace gui
