/*
 * Builds and evaluates small arithmetic trees for one axis of a position or size. Numbers and
 * strings become leaves, and the operators join two layouts through combine. A percentage stays
 * unresolved in the tree until evaluate is given the parent's size. Operands are immutable and
 * shared, so copying a layout does not copy its tree.
 */
#include "gui/Layout.hpp"

#include "base/Debug.hpp"

#include <cctype>
#include <locale>
#include <sstream>

namespace gui
{
// Defined apart from the class because a Layout cannot contain members of its own, still
// incomplete type; a shared_ptr can point to it.
struct Layout::Operands
{
    Layout left;
    Layout right;
};

namespace
{
// The classic locale keeps the point as decimal sign whatever the program's locale is. The whole
// text must be used up: "12 " passes, "12px" and "" do not.
bool parseNumber(const std::string& text, float& number)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    stream >> number;
    if (stream.fail())
        return false;
    stream >> std::ws;
    return stream.eof();
}

std::string trimmed(const std::string& text)
{
    // The cast is needed because isspace is undefined for negative values, which a plain char can
    // have.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}
} // namespace

// A null pointer is read as an empty string, which is logged as invalid and gives 0.
Layout::Layout(const char* expression) : Layout(std::string(expression ? expression : "")) {}

Layout::Layout(const std::string& expression)
{
    std::string text = trimmed(expression);
    // The sign is cut off before parsing, so "50%" becomes the ratio 0.5. "50 %" works too, since
    // the parser skips the space left at the end.
    const bool percentage = !text.empty() && text.back() == '%';
    if (percentage)
        text.pop_back();

    float number = 0.f;
    if (!parseNumber(text, number))
    {
        Debug::log<Layout>("Invalid layout \"" + expression + "\"", Error);
        // The members keep their defaults, so the result is a valid constant 0.
        return;
    }
    if (percentage)
    {
        operation = Operation::Ratio;
        value = number / 100.f;
    }
    else
        value = number;
}

float Layout::apply(Operation operation, float left, float right)
{
    switch (operation)
    {
    case Operation::Add: return left + right;
    case Operation::Subtract: return left - right;
    case Operation::Multiply: return left * right;
    case Operation::Divide:
        // A zero divisor would send widgets to infinity; read it as 0 instead.
        return right == 0.f ? 0.f : left / right;
    default: return 0.f;
    }
}

// The operands exist for every operation besides Constant and Ratio, as combine sets both
// together; the two returns above their use keep a null from being read. "100%" - 20 in a parent
// of 300 gives 300 - 20 = 280.
float Layout::evaluate(float parentSize) const
{
    if (operation == Operation::Constant)
        return value;
    if (operation == Operation::Ratio)
        return value * parentSize;
    return apply(operation, operands->left.evaluate(parentSize), operands->right.evaluate(parentSize));
}

Layout Layout::combine(Operation operation, const Layout& left, const Layout& right)
{
    // Constants fold at once, so the common case stays a plain number.
    if (left.isConstant() && right.isConstant())
        return Layout(apply(operation, left.value, right.value));
    Layout result;
    result.operation = operation;
    result.operands = std::make_shared<const Operands>(Operands{left, right});
    return result;
}

Layout operator+(const Layout& left, const Layout& right)
{
    return Layout::combine(Layout::Operation::Add, left, right);
}
Layout operator-(const Layout& left, const Layout& right)
{
    return Layout::combine(Layout::Operation::Subtract, left, right);
}
// Percentages become lengths before they are multiplied. In a parent of 200, "50%" * 0.5 gives 50,
// but "50%" * "50%" gives 100 * 100 = 10000, so scale by a plain number.
Layout operator*(const Layout& left, const Layout& right)
{
    return Layout::combine(Layout::Operation::Multiply, left, right);
}
Layout operator/(const Layout& left, const Layout& right)
{
    return Layout::combine(Layout::Operation::Divide, left, right);
}
// Subtracting from 0 needs no operation of its own: -Layout("25%") in a parent of 200 gives -50.
Layout operator-(const Layout& layout) { return Layout(0) - layout; }

Layout2d operator+(const Layout2d& left, const Layout2d& right) { return {left.x + right.x, left.y + right.y}; }
Layout2d operator-(const Layout2d& left, const Layout2d& right) { return {left.x - right.x, left.y - right.y}; }
// Both axes share the factor, but a percentage in it is taken of the parent's width for x and of
// its height for y.
Layout2d operator*(const Layout2d& layout, const Layout& factor) { return {layout.x * factor, layout.y * factor}; }
Layout2d operator/(const Layout2d& layout, const Layout& divisor) { return {layout.x / divisor, layout.y / divisor}; }
} // namespace gui
