#include "states/PlayState.hpp"

#include "gameplay/ScoreComponent.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Renderers.hpp"
#include "gui/Texture.hpp"
#include "input/InputDispatcher.hpp"
#include "objects/ObjectType.hpp"
#include "resources/AssetStore.hpp"
#include "states/MenuWidgets.hpp"
#include "states/StateMachine.hpp"

#include <charconv>
#include <string>
#include <vector>

namespace
{
// The number in decimal, written over text in place: sf::String built from a std::string
// allocates once it is longer than three characters.
void writeDecimal(sf::String& text, std::int32_t value)
{
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.clear();
    for (const char* digit = digits; digit != end; ++digit)
        text += sf::String(static_cast<sf::Uint32>(*digit));
}

// Heads-up display of the 1920 x 1080 layout: a portrait in each corner, the score beside it
// on the side that faces the arena.
const sf::Vector2f screenSize(1920.f, 1080.f);
constexpr float portraitScale = 1.5f;
constexpr float labelInset = 10.f;
constexpr float topLabelGap = 10.f;
constexpr float bottomLabelGap = 30.f;
constexpr unsigned scoreTextSize = 30;
// What a score label shows until the first frame of the match writes the score.
const char* const placeholderScore = "1324";

enum class Side
{
    Left,
    Right
};

struct Corner
{
    const char* portrait; // inside the asset folder
    Side side;
    bool bottom;
};
const Corner topLeft{"Player/black-portrait.png", Side::Left, false};
const Corner topRight{"Player/white-portrait.png", Side::Right, false};
const Corner bottomLeft{"Player/green-portrait.png", Side::Left, true};
const Corner bottomRight{"Player/red-portrait.png", Side::Right, true};

struct CornerWidgets
{
    std::shared_ptr<gui::Picture> portrait;
    std::shared_ptr<gui::Label> label;
};

// The portrait is read from its file on every match, not kept by the asset registry.
CornerWidgets createCorner(const AssetStore& assets, const Corner& corner)
{
    gui::Texture texture;
    texture.load(assets.getAssetRoot() + corner.portrait);
    auto portrait = gui::Picture::create(texture);
    portrait->setSize(portrait->getSize() * portraitScale);
    const sf::Vector2f size = portrait->getSize();
    const float left = corner.side == Side::Left ? 0.f : screenSize.x - size.x;
    const float top = corner.bottom ? screenSize.y - size.y : 0.f;
    portrait->setPosition(sf::Vector2f(left, top));

    auto label = gui::Label::create("");
    // The height of the label before it has text, so the bottom labels sit where they always did.
    const float emptyHeight = label->getSize().y;
    const float labelTop = corner.bottom ? top - emptyHeight - bottomLabelGap : size.y + topLabelGap;
    if (corner.side == Side::Left)
        label->setPosition(sf::Vector2f(labelInset, labelTop));
    else
    {
        // The label fits its text, so a right-hand score is anchored by its right edge; placed
        // by its left edge it would run off the screen.
        label->setOrigin(1.f, 0.f);
        label->setPosition(sf::Vector2f(screenSize.x - labelInset, labelTop));
    }
    label->getRenderer()->setBackgroundColor(sf::Color::Transparent);
    label->getRenderer()->setBorderColor(sf::Color::Transparent);
    label->setVerticalAlignment(gui::Label::VerticalAlignment::Center);
    label->setHorizontalAlignment(corner.side == Side::Left ? gui::Label::HorizontalAlignment::Left
                                                            : gui::Label::HorizontalAlignment::Right);
    label->setTextSize(scoreTextSize);
    label->getRenderer()->setTextColor(sf::Color::White);
    label->setText(placeholderScore);
    return {portrait, label};
}
} // namespace

bool PlayState::init(StateHost* game)
{
    if (!GameState::init(game))
        return false;
    context.getInput().resetBindings();

    // Every arena object but the bullets, which wait in the pool until a spawner fires them.
    std::vector<std::shared_ptr<GameObject>> arena;
    for (const auto& object : context.getObjects().getGameObjects())
        if ((object->getType() & (Level | Bullet)) == Level)
            arena.push_back(object);
    for (const auto& object : arena)
        object->reset();

    const auto gui = takeClearedGui<PlayState>(context);
    if (!gui)
        return true;
    const AssetStore& assets = context.getAssets();
    const CornerWidgets first = createCorner(assets, topLeft);
    const CornerWidgets second = createCorner(assets, topRight);
    const CornerWidgets fourth = createCorner(assets, bottomLeft);
    const CornerWidgets third = createCorner(assets, bottomRight);
    topLeftLabel = first.label;
    topRightLabel = second.label;
    bottomLeftLabel = fourth.label;
    bottomRightLabel = third.label;
    // A corner without a player keeps its placeholder text but shows no score nobody earns.
    for (std::size_t order = context.getObjects().getPlayers().size(); order < 4; ++order)
        getScoreLabel(order)->setVisible(false);

    gui->add(fourth.portrait, "");
    gui->add(third.portrait, "");
    gui->add(second.portrait, "");
    gui->add(first.portrait, "");
    gui->add(bottomLeftLabel, "");
    gui->add(bottomRightLabel, "");
    gui->add(topLeftLabel, "");
    gui->add(topRightLabel, "");
    gamepadNotes.build(*gui);
    gamepadNotes.refresh(context.getInput(), context.getObjects());
    return true;
}

void PlayState::update(float)
{
    gamepadNotes.refresh(context.getInput(), context.getObjects());
    const auto players = context.getObjects().getPlayers();
    if (!players.empty())
    {
        matchOver = true;
        for (const auto& player : players)
            if (player->isActive())
            {
                matchOver = false;
                break;
            }
    }
    // The main menu is built at once; the scores below still go to this match's labels.
    if (matchOver)
        context.getMachine().changeState("MainMenuState");

    for (std::size_t order = 0; order < players.size() && order < 4; ++order)
    {
        const auto score = players[order]->getComponent<ScoreComponent>();
        const auto label = getScoreLabel(order);
        if (score && label)
        {
            writeDecimal(scoreText, score->getScore());
            label->setText(scoreText);
        }
    }
}

std::shared_ptr<gui::Label> PlayState::getScoreLabel(std::size_t playerOrder) const
{
    switch (playerOrder)
    {
    case 0: return topLeftLabel;
    case 1: return topRightLabel;
    case 2: return bottomRightLabel;
    case 3: return bottomLeftLabel;
    default: return nullptr;
    }
}
