// A key cap: the cap's image with the bound key's caption centred on its face, in the largest
// type that fits. Pressed (a click, or Enter while focused) it waits for a key, showing
// "press a key": the next key press is handed to onKeyChosen, Escape or a click elsewhere
// cancels.
#pragma once

#include "gui/Signal.hpp"
#include "gui/Widget.hpp"

#include <SFML/System/String.hpp>

#include <cstdint>

namespace gui
{
class Texture;

class KeyCap : public Widget
{
public:
    KeyCap();
    static std::shared_ptr<KeyCap> create();

    void setTexture(const Texture& texture);
    // The caption follows the key.
    void setKey(std::int32_t key);
    std::int32_t getKey() const { return key; }
    const sf::String& getCaption() const { return caption; }
    // The size the caption is drawn at (the largest that fits the face, at most maxTextSize).
    unsigned getCaptionSize() const;

    void startCapture();
    void cancelCapture();
    bool isCapturing() const { return capturing; }

    bool canFocus() const override { return true; }
    void activate() override { startCapture(); }
    bool keyPressed(std::int32_t pressed) override;
    bool capturesKeys() const override { return capturing; }

    // The short caption of a key (SFML names such as "Numpad8" read "Num 8"); at most a few
    // letters, so that it fits a cap.
    static sf::String captionOf(std::int32_t key);
    static const char* const waitingCaption;

    static constexpr unsigned maxTextSize = 20;
    static constexpr unsigned minTextSize = 7;
    // The part of the cap the caption must fit in, in the cap image's 48 x 46 proportions.
    static sf::FloatRect faceOf(sf::Vector2f size);

    Signal<std::int32_t> onKeyChosen;

protected:
    sf::Vector2f getDefaultSize() const override { return {48.f, 46.f}; }
    void leftMouseReleased(sf::Vector2f position) override;
    void loseFocus() override;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    const sf::String& shownText() const;

    std::int32_t key = -1;
    sf::String caption;
    bool capturing = false;
};
} // namespace gui
