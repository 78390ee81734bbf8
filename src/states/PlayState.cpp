#include "states/PlayState.hpp"

#include "base/Debug.hpp"
#include "gameplay/MatchEvents.hpp"
#include "gameplay/MatchPlayers.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Renderers.hpp"
#include "gui/Texture.hpp"
#include "input/InputDispatcher.hpp"
#include "objects/GameObjectRegistry.hpp"
#include "objects/ObjectType.hpp"
#include "resources/AssetStore.hpp"
#include "resources/SoundEffects.hpp"
#include "settings/Settings.hpp"
#include "states/KnockoutBurst.hpp"
#include "states/MenuWidgets.hpp"
#include "states/StateMachine.hpp"

#include <algorithm>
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

// A player who is out: the portrait in grey, marked OUT.
constexpr unsigned outTextSize = 44;
// The dash gauge beside the portrait, on the side that faces the arena.
const sf::Vector2f gaugeSize(120.f, 12.f);
constexpr float gaugeGap = 12.f;
const sf::Color gaugeTrack(20, 24, 40, 200);
const sf::Color gaugeCharging(120, 130, 150);
const sf::Color gaugeReady(58, 208, 255);

const char* const countdownTexts[] = {"3", "2", "1", "GO"};
constexpr int goStep = 3;
constexpr unsigned countdownTextSize = 220;
const sf::Color countdownColor(255, 214, 90);
constexpr float burstSeconds = KnockoutBurst::lifetime;

enum class Side
{
    Left,
    Right
};

struct Corner
{
    const char* portrait;    // inside the asset folder
    const char* outPortrait; // the same in grey, for a player who is out
    Side side;
    bool bottom;
};
const Corner topLeft{"Player/black-portrait.png", "Player/black-portrait-out.png", Side::Left, false};
const Corner topRight{"Player/white-portrait.png", "Player/white-portrait-out.png", Side::Right, false};
const Corner bottomLeft{"Player/green-portrait.png", "Player/green-portrait-out.png", Side::Left, true};
const Corner bottomRight{"Player/red-portrait.png", "Player/red-portrait-out.png", Side::Right, true};

struct CornerWidgets
{
    std::shared_ptr<gui::Picture> portrait;
    std::shared_ptr<gui::Label> label;
    std::shared_ptr<gui::Picture> outPortrait;
    std::shared_ptr<gui::Label> outMark;
    std::shared_ptr<gui::Label> gauge;
    std::shared_ptr<gui::Label> gaugeFill;
};

std::shared_ptr<gui::Label> createBar(sf::Vector2f position, sf::Vector2f size, sf::Color color)
{
    auto bar = gui::Label::create("");
    bar->setPosition(position);
    bar->setSize(size);
    bar->getRenderer()->setBackgroundColor(color);
    bar->getRenderer()->setBorderColor(sf::Color::Transparent);
    return bar;
}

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

    gui::Texture outTexture;
    outTexture.load(assets.getAssetRoot() + corner.outPortrait);
    auto outPortrait = gui::Picture::create(outTexture);
    outPortrait->setSize(size);
    outPortrait->setPosition(sf::Vector2f(left, top));
    outPortrait->setVisible(false);

    auto outMark = gui::Label::create("OUT");
    outMark->setPosition(sf::Vector2f(left, top));
    outMark->setSize(size);
    outMark->getRenderer()->setBackgroundColor(sf::Color::Transparent);
    outMark->getRenderer()->setBorderColor(sf::Color::Transparent);
    outMark->getRenderer()->setTextColor(sf::Color::White);
    outMark->getRenderer()->setTextStyle(sf::Text::Bold);
    outMark->setTextSize(outTextSize);
    outMark->setHorizontalAlignment(gui::Label::HorizontalAlignment::Center);
    outMark->setVerticalAlignment(gui::Label::VerticalAlignment::Center);
    outMark->setVisible(false);

    const float gaugeLeft = corner.side == Side::Left ? size.x + gaugeGap
                                                      : screenSize.x - size.x - gaugeGap - gaugeSize.x;
    const float gaugeTop = corner.bottom ? screenSize.y - gaugeGap - gaugeSize.y : gaugeGap;
    auto gauge = createBar(sf::Vector2f(gaugeLeft, gaugeTop), gaugeSize, gaugeTrack);
    auto gaugeFill = createBar(sf::Vector2f(gaugeLeft, gaugeTop), gaugeSize, gaugeReady);
    return {portrait, label, outPortrait, outMark, gauge, gaugeFill};
}

std::shared_ptr<gui::Label> createCountdownLabel()
{
    auto label = gui::Label::create("");
    label->setPosition(sf::Vector2f(0.f, 0.f));
    label->setSize(screenSize);
    label->getRenderer()->setBackgroundColor(sf::Color::Transparent);
    label->getRenderer()->setBorderColor(sf::Color::Transparent);
    label->getRenderer()->setTextColor(countdownColor);
    label->getRenderer()->setTextStyle(sf::Text::Bold);
    label->setTextSize(countdownTextSize);
    label->setHorizontalAlignment(gui::Label::HorizontalAlignment::Center);
    label->setVerticalAlignment(gui::Label::VerticalAlignment::Center);
    return label;
}

std::int32_t playerIndexOf(const GameObject& player, std::size_t order)
{
    const auto controller = player.getComponent<PlayerController>();
    return controller ? controller->getPlayerIndex() : static_cast<std::int32_t>(order);
}
} // namespace

bool PlayState::init(StateHost* game)
{
    if (!GameState::init(game))
        return false;
    context.getInput().resetBindings();

    // The count is read afresh each match, so a change on the options screen applies at once.
    GameObjectRegistry& objects = context.getObjects();
    choosePlayers(objects, context.getSettings().playerCount);
    // Every arena object but the bullets, which wait in the pool until a spawner fires them, and
    // the players set aside, who stay inactive and bind nothing.
    std::vector<std::shared_ptr<GameObject>> arena;
    for (const auto& object : objects.getGameObjects())
        if ((object->getType() & (Level | Bullet)) == Level &&
            (!object->hasType(Player) || objects.isTakingPart(*object)))
            arena.push_back(object);
    for (const auto& object : arena)
        object->reset();
    MatchEvents::getInstance().clear();
    countdownTime = 0.f;
    countdownShown = -1;
    started = false;
    matchTime = 0.f;
    outAt.fill(-1.f);
    shownCharges.fill(-1.f);
    result = {};
    bursts.clear();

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
    const CornerWidgets* const byOrder[] = {&first, &second, &third, &fourth};
    const std::size_t playerCount = context.getObjects().getPlayers().size();
    for (std::size_t order = 0; order < 4; ++order)
    {
        outMarks[order] = byOrder[order]->outMark;
        outPortraits[order] = byOrder[order]->outPortrait;
        dashFills[order] = byOrder[order]->gaugeFill;
        // A corner without a player keeps its portrait and placeholder text but shows no score.
        if (order >= playerCount)
        {
            getScoreLabel(order)->setVisible(false);
            byOrder[order]->gauge->setVisible(false);
            byOrder[order]->gaugeFill->setVisible(false);
        }
    }
    countdownLabel = createCountdownLabel();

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
    for (const CornerWidgets* corner : {&fourth, &third, &second, &first})
    {
        gui->add(corner->outPortrait, "");
        gui->add(corner->outMark, "");
        gui->add(corner->gauge, "");
        gui->add(corner->gaugeFill, "");
    }
    gui->add(countdownLabel, "");
    advanceCountdown(0.f);
    return true;
}

void PlayState::update(float deltaTime)
{
    gamepadNotes.refresh(context.getInput(), context.getObjects());
    advanceCountdown(deltaTime);
    if (started)
        matchTime += deltaTime;
    showEvents();
    // One copy of the list a frame serves every step below.
    const auto players = context.getObjects().getPlayers();
    recordKnockOuts(players);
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
    showPlayers(players, deltaTime);
    // The results screen is built at once; it reads the result written here.
    if (matchOver)
        finish(players);
}

void PlayState::advanceCountdown(float deltaTime)
{
    countdownTime += deltaTime;
    const int step = std::min(static_cast<int>(countdownTime / countdownStep), goStep + 1);
    const bool goOver = step >= goStep && countdownTime >= goStep * countdownStep + goShown;
    const int shown = goOver ? goStep + 1 : std::min(step, goStep);
    if (shown == countdownShown)
        return;
    countdownShown = shown;
    if (countdownLabel)
        countdownLabel->setText(shown <= goStep ? countdownTexts[shown] : "");
    if (shown < goStep)
    {
        Debug::log<PlayState>(std::string("Countdown ") + countdownTexts[shown], Info);
        playSound("Countdown");
    }
    else if (shown == goStep)
    {
        Debug::log<PlayState>("Match started", Info);
        playSound("Go");
        start();
    }
    if (countdownLabel && shown > goStep)
        countdownLabel->setVisible(false);
}

void PlayState::start()
{
    started = true;
    // The points count from GO: the seconds of the countdown earn nothing.
    for (const auto& player : context.getObjects().getPlayers())
        if (const auto score = player->getComponent<ScoreComponent>())
            score->reset();
    // Nothing the countdown saw belongs to the match.
    MatchEvents::getInstance().clear();
}

void PlayState::showEvents()
{
    const auto gui = context.getGui();
    for (const MatchEvent& event : MatchEvents::getInstance().take())
        switch (event.kind)
        {
        case MatchEvent::Kind::KnockOut:
            Debug::log<PlayState>("Player " + std::to_string(event.playerIndex + 1) + " knocked out", Info);
            playSound("Knockout");
            if (gui)
            {
                auto burst = KnockoutBurst::create(event.position);
                gui->add(burst, "");
                bursts.push_back({burst, 0.f});
            }
            break;
        case MatchEvent::Kind::Dash: playSound("Dash"); break;
        case MatchEvent::Kind::Volley: playSound("Volley"); break;
        }
}

void PlayState::recordKnockOuts(const std::vector<std::shared_ptr<GameObject>>& players)
{
    for (std::size_t order = 0; order < players.size() && order < 4; ++order)
        if (!players[order]->isActive() && outAt[order] < 0.f)
            outAt[order] = matchTime;
}

void PlayState::showPlayers(const std::vector<std::shared_ptr<GameObject>>& players, float deltaTime)
{
    for (std::size_t order = 0; order < players.size() && order < 4; ++order)
    {
        const GameObject& player = *players[order];
        const auto score = player.getComponent<ScoreComponent>();
        const auto label = getScoreLabel(order);
        if (score && label)
        {
            // The countdown's frames tick the score too; until GO the match has earned nothing.
            writeDecimal(scoreText, started ? score->getScore() : 0);
            label->setText(scoreText);
        }
        if (outMarks[order])
            outMarks[order]->setVisible(!player.isActive());
        if (outPortraits[order])
            outPortraits[order]->setVisible(!player.isActive());
        const auto controller = player.getComponent<PlayerController>();
        // The gauge changes only while a dash recharges.
        if (dashFills[order] && controller && controller->getDashCharge() != shownCharges[order])
        {
            const float charge = controller->getDashCharge();
            shownCharges[order] = charge;
            dashFills[order]->setSize(sf::Vector2f(gaugeSize.x * charge, gaugeSize.y));
            dashFills[order]->getRenderer()->setBackgroundColor(charge >= 1.f ? gaugeReady : gaugeCharging);
        }
    }

    for (auto& burst : bursts)
    {
        burst.age += deltaTime;
        static_cast<KnockoutBurst&>(*burst.widget).setAge(burst.age);
    }
    const auto gui = context.getGui();
    bursts.erase(std::remove_if(bursts.begin(), bursts.end(),
                                [&gui](const Burst& burst) {
                                    if (burst.age < burstSeconds)
                                        return false;
                                    if (gui)
                                        gui->remove(burst.widget);
                                    return true;
                                }),
                 bursts.end());
}

void PlayState::finish(const std::vector<std::shared_ptr<GameObject>>& players)
{
    float lastOut = -1.f;
    for (std::size_t order = 0; order < players.size() && order < 4; ++order)
        lastOut = std::max(lastOut, outAt[order]);
    result = {};
    for (std::size_t order = 0; order < players.size() && order < 4; ++order)
    {
        const auto score = players[order]->getComponent<ScoreComponent>();
        result.players.push_back(
            {playerIndexOf(*players[order], order), score ? score->getScore() : 0, outAt[order] >= lastOut});
    }
    Debug::log<PlayState>("Match over", Info);
    playSound("MatchEnd");
    context.getMachine().changeState("DeathState");
}

void PlayState::playSound(const char* name) const
{
    context.getAssets().getSoundEffects().play(name, static_cast<float>(context.getSettings().getVolume()));
}

std::string PlayState::getCountdownText() const
{
    return countdownShown >= 0 && countdownShown <= goStep ? countdownTexts[countdownShown] : "";
}

bool PlayState::isShownOut(std::size_t playerOrder) const
{
    return playerOrder < outMarks.size() && outMarks[playerOrder] && outMarks[playerOrder]->isVisible();
}

float PlayState::getDashGauge(std::size_t playerOrder) const
{
    return playerOrder < shownCharges.size() ? std::max(shownCharges[playerOrder], 0.f) : 0.f;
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
