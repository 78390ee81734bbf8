/*
 * Runs a match on screen, one step for each update. Entering begins the match, from the settings
 * or from a cued replay, and builds the corner widgets; without a GUI the match runs just the
 * same, with its sounds and log only. An update gathers the inputs, records them, steps the match
 * and then shows its events, countdown and players, in that order. What the widgets last showed is
 * remembered, so that the countdown and gauges are rewritten only on a change. When an event
 * reports the end, the hash is logged and compared, and the results state takes over.
 */
#include "states/PlayState.hpp"

#include "base/Debug.hpp"
#include "gameplay/Match.hpp"
#include "gameplay/MatchEvents.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Renderers.hpp"
#include "gui/Texture.hpp"
#include "input/InputDispatcher.hpp"
#include "objects/GameObject.hpp"
#include "resources/AssetStore.hpp"
#include "resources/SoundEffects.hpp"
#include "settings/Settings.hpp"
#include "states/KnockoutBurst.hpp"
#include "states/MenuWidgets.hpp"
#include "states/StateMachine.hpp"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The number in decimal, written over text in place: sf::String built from a std::string
// allocates once it is longer than three characters.
void writeDecimal(sf::String& text, std::int32_t value)
{
    // The longest value, -2147483648, takes 11 characters. to_chars writes no terminating zero, so
    // the loop below relies on the end pointer.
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

// Indexed by the match's countdown step: 0 shows "3" and 3 shows "GO". It needs an entry for each
// step up to goStep, since the checks before the lookups compare with goStep and not with the
// array's length.
const char* const countdownTexts[] = {"3", "2", "1", "GO"};
constexpr int goStep = Match::goStep;
constexpr unsigned countdownTextSize = 220;
const sf::Color countdownColor(255, 214, 90);
constexpr float burstSeconds = KnockoutBurst::lifetime;

enum class Side
{
    Left,
    Right
};

// Describes where a player's widgets go and which pictures they use; createCorner works out the
// positions from side and bottom.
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

// What createCorner hands back to init. The play state keeps the parts it changes later; the
// portrait and the gauge's track are only handed on to the GUI.
struct CornerWidgets
{
    std::shared_ptr<gui::Picture> portrait;
    std::shared_ptr<gui::Label> label;
    std::shared_ptr<gui::Picture> outPortrait;
    std::shared_ptr<gui::Label> outMark;
    std::shared_ptr<gui::Label> gauge;
    std::shared_ptr<gui::Label> gaugeFill;
};

// A label without text serves as a plain filled rectangle, used for both the gauge's track and its
// fill.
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
    // The scaled size has to be set before it is read, since the positions below follow from it. A
    // picture 200 wide becomes 300 wide, and on the right side it starts at 1920 - 300 = 1620.
    portrait->setSize(portrait->getSize() * portraitScale);
    const sf::Vector2f size = portrait->getSize();
    const float left = corner.side == Side::Left ? 0.f : screenSize.x - size.x;
    const float top = corner.bottom ? screenSize.y - size.y : 0.f;
    portrait->setPosition(sf::Vector2f(left, top));

    auto label = gui::Label::create("");
    // The height of the label before it has text, so the bottom labels sit where they always did.
    const float emptyHeight = label->getSize().y;
    // A bottom label goes above its portrait, a top label below it. With a portrait 300 high, the
    // top label starts at 310.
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
    // Takes the size of the coloured portrait and not of its own file, so that it covers that
    // portrait exactly.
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

    // On the right the gauge ends one gap before the portrait: with a portrait 300 wide it starts
    // at 1920 - 300 - 12 - 120 = 1488 and ends at 1608, 12 short of 1620.
    const float gaugeLeft = corner.side == Side::Left ? size.x + gaugeGap
                                                      : screenSize.x - size.x - gaugeGap - gaugeSize.x;
    const float gaugeTop = corner.bottom ? screenSize.y - gaugeGap - gaugeSize.y : gaugeGap;
    auto gauge = createBar(sf::Vector2f(gaugeLeft, gaugeTop), gaugeSize, gaugeTrack);
    // Starts full and in the ready colour, at the same place as the track. showPlayers later
    // changes only its width, so it shrinks towards its left edge on both sides of the screen.
    auto gaugeFill = createBar(sf::Vector2f(gaugeLeft, gaugeTop), gaugeSize, gaugeReady);
    return {portrait, label, outPortrait, outMark, gauge, gaugeFill};
}

// Covers the whole screen with a transparent label, so the centred text stays in the middle
// whatever its length.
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

// Sixteen lowercase hex digits, zero-padded.
std::string hexHash(std::uint64_t hash)
{
    // Sixteen digits and the terminating zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

} // namespace

// Begins the match before building anything, because the number of seats decides which corners
// show a score and a gauge. If the base class refuses, no match is begun and a cued replay stays
// cued.
bool PlayState::init(StateHost* game)
{
    if (!GameState::init(game))
        return false;
    context.getInput().resetBindings();
    Match& match = context.getMatch();
    // Dropped first, so that a match after a playback reads the devices again unless another
    // replay is cued.
    playback.reset();
    if (cued)
    {
        // A cue serves one match. Moving the replay out leaves the optional engaged, so it needs
        // the reset that follows, or the next match would try to play it again.
        playback.emplace(std::move(*cued));
        cued.reset();
        const Replay& replay = playback->getReplay();
        match.begin(replay.playerCount, replay.seed);
        if (context.recording)
            context.recording->begin(replay.playerCount, replay.seed);
    }
    else
    {
        // The count is read afresh each match, so a change on the options screen applies at once.
        const std::int32_t playerCount = context.getSettings().playerCount;
        match.begin(playerCount);
        // The seed is read after begin, so the recording holds the one this match runs with.
        if (context.recording)
            context.recording->begin(playerCount, match.getSeed());
    }
    // -1 is neither a countdown step nor a dash charge, so the first pass writes the countdown and
    // the gauges even if the match's values equal those of the previous one.
    countdownShown = -1;
    shownCharges.fill(-1.f);
    // Bursts from a match that was left early must not go on ageing in this one.
    bursts.clear();

    const auto gui = takeClearedGui<PlayState>(context);
    if (!gui)
    {
        // The events raised by begin are still logged and sounded when there is nothing to draw
        // on.
        showEvents();
        return true;
    }
    const AssetStore& assets = context.getAssets();
    const CornerWidgets first = createCorner(assets, topLeft);
    const CornerWidgets second = createCorner(assets, topRight);
    const CornerWidgets fourth = createCorner(assets, bottomLeft);
    const CornerWidgets third = createCorner(assets, bottomRight);
    topLeftLabel = first.label;
    topRightLabel = second.label;
    bottomLeftLabel = fourth.label;
    bottomRightLabel = third.label;
    // Player order runs clockwise from the top left, so the third player is at the bottom right
    // and the fourth at the bottom left. The arrays filled below follow this order, as
    // getScoreLabel does.
    const CornerWidgets* const byOrder[] = {&first, &second, &third, &fourth};
    const std::size_t playerCount = match.getSeats().size();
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

    // The order of adding is the order of drawing. The portraits go in before their grey versions
    // and OUT marks, and each gauge's track before its fill, or the later state would be hidden.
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
    // In front of the corners. Bursts are added during play and so lie in front of the countdown.
    gui->add(countdownLabel, "");
    // Handles what begin has already raised, so that the first number is heard and shown before
    // the first update.
    showEvents();
    showCountdown();
    return true;
}

// The inputs are recorded before the step that uses them, so a recording holds one entry for each
// step taken. Showing comes after the step and therefore matches the state just reached.
void PlayState::update(float deltaTime)
{
    gamepadNotes.refresh(context.getInput(), context.getObjects());
    Match& match = context.getMatch();
    MatchInputs inputs;
    // A replay without further inputs cannot finish its match, so the screen is left with no step
    // taken, no entry recorded and no result shown.
    if (!nextInputs(inputs))
    {
        Debug::log<PlayState>("Replay ran out of inputs before the match was over", Warning);
        context.getMachine().changeState("MainMenuState");
        return;
    }
    if (context.recording)
        context.recording->record(inputs);
    match.step(inputs, deltaTime);
    // The end is only noted here; the countdown and the players are still brought up to date
    // before finish changes the state.
    const bool ended = showEvents();
    showCountdown();
    showPlayers(deltaTime);
    // The results screen is built at once; it reads the match's result.
    if (ended)
        finish();
}

// Without a playback the devices' inputs stand and the result is true. With one, the replay's next
// entry is asked for in their place, and its failure is passed on.
bool PlayState::nextInputs(MatchInputs& inputs)
{
    // The devices are read during a playback too, so that nothing pressed meanwhile acts later.
    inputs = takeInputs();
    return !playback || playback->next(inputs);
}

// Inputs are placed by the seat's playerIndex, not by its position in the list. A slot without a
// seat or controller stays value-initialised. Taking uses up the waiting presses, which resume()
// depends on.
MatchInputs PlayState::takeInputs() const
{
    MatchInputs inputs{};
    // The test for a negative index has to come before the cast, which would turn -1 into a huge
    // number.
    for (const Match::Seat& seat : context.getMatch().getSeats())
        if (seat.controller && seat.playerIndex >= 0 && static_cast<std::size_t>(seat.playerIndex) < inputs.size())
            inputs[static_cast<std::size_t>(seat.playerIndex)] = seat.controller->takeInput();
    return inputs;
}

// Goes through the events in the order the match raised them. An Over event does not stop the
// loop, so sounds and bursts of the same step still come out. Without a GUI only the bursts are
// left out.
bool PlayState::showEvents()
{
    const auto gui = context.getGui();
    bool ended = false;
    for (const MatchEvent& event : context.getMatch().getEvents().take())
        switch (event.kind)
        {
        // For this kind playerIndex carries the countdown step, not a player, and picks the text
        // to log.
        case MatchEvent::Kind::Countdown:
            Debug::log<PlayState>(std::string("Countdown ") + countdownTexts[event.playerIndex], Info);
            playSound("Countdown");
            break;
        case MatchEvent::Kind::Started:
            Debug::log<PlayState>("Match started", Info);
            playSound("Go");
            break;
        // Players are counted from 0 in the event and from 1 in the log.
        case MatchEvent::Kind::KnockOut:
            Debug::log<PlayState>("Player " + std::to_string(event.playerIndex + 1) + " knocked out", Info);
            playSound("Knockout");
            if (gui)
            {
                auto burst = KnockoutBurst::create(event.position);
                gui->add(burst, "");
                // The age starts at 0, but showPlayers runs later in the same update and already
                // adds that step's time.
                bursts.push_back({burst, 0.f});
            }
            break;
        case MatchEvent::Kind::Dash: playSound("Dash"); break;
        case MatchEvent::Kind::Volley: playSound("Volley"); break;
        case MatchEvent::Kind::Over: ended = true; break;
        }
    return ended;
}

// Writes the label only when the step differs from the one shown. A missing label leaves
// countdownShown untouched.
void PlayState::showCountdown()
{
    const int shown = context.getMatch().getCountdownStep();
    if (shown == countdownShown || !countdownLabel)
        return;
    countdownShown = shown;
    // A step outside the table gives an empty text instead of a read past its end.
    countdownLabel->setText(shown >= 0 && shown <= goStep ? countdownTexts[shown] : "");
    if (shown > goStep)
        countdownLabel->setVisible(false);
}

// Brings scores, out marks and gauges into line with the seats, then ages the bursts. Each widget
// is tested first because none exist when the match was begun without a GUI. The limit of 4 is the
// number of corners.
void PlayState::showPlayers(float deltaTime)
{
    const Match& match = context.getMatch();
    const auto& seats = match.getSeats();
    for (std::size_t order = 0; order < seats.size() && order < 4; ++order)
    {
        const Match::Seat& seat = seats[order];
        const GameObject& player = *seat.player;
        const auto label = getScoreLabel(order);
        if (seat.score && label)
        {
            // The countdown's steps tick the score too; until GO the match has earned nothing.
            writeDecimal(scoreText, match.hasStarted() ? seat.score->getScore() : 0);
            label->setText(scoreText);
        }
        // Being out is read from the player object's active flag, so the mark and the grey
        // portrait follow it both ways.
        if (outMarks[order])
            outMarks[order]->setVisible(!player.isActive());
        if (outPortraits[order])
            outPortraits[order]->setVisible(!player.isActive());
        // The gauge changes only while a dash recharges.
        if (dashFills[order] && seat.controller && seat.controller->getDashCharge() != shownCharges[order])
        {
            // The charge is the filled share: 0.4 gives a fill 48 wide out of 120 in the charging
            // colour, and from 1 on the colour changes to ready.
            const float charge = seat.controller->getDashCharge();
            shownCharges[order] = charge;
            dashFills[order]->setSize(sf::Vector2f(gaugeSize.x * charge, gaugeSize.y));
            dashFills[order]->getRenderer()->setBackgroundColor(charge >= 1.f ? gaugeReady : gaugeCharging);
        }
    }

    // Ages are advanced before the removal below, so a burst that reaches its lifetime in this
    // step goes in this step.
    for (auto& burst : bursts)
    {
        burst.age += deltaTime;
        static_cast<KnockoutBurst&>(*burst.widget).setAge(burst.age);
    }
    const auto gui = context.getGui();
    bursts.erase(std::remove_if(bursts.begin(), bursts.end(),
                                [&gui](const Burst& burst) {
                                    // The predicate also takes the widget out of the GUI. That
                                    // works because remove_if calls it exactly once for each
                                    // element, before the element can be moved over.
                                    if (burst.age < burstSeconds)
                                        return false;
                                    if (gui)
                                        gui->remove(burst.widget);
                                    return true;
                                }),
                 bursts.end());
}

// Closes the match in a fixed order: hash, comparison, recording, sound, and the change of state
// last, since that builds the results screen.
void PlayState::finish()
{
    Debug::log<PlayState>("Match over", Info);
    const std::uint64_t hash = context.getMatch().hash();
    Debug::log<PlayState>("Match hash: " + hexHash(hash), Info);
    // A finalHash of 0 skips the comparison. A difference is only logged; the results are shown
    // all the same.
    if (playback && playback->getReplay().finalHash != 0 && playback->getReplay().finalHash != hash)
        Debug::log<PlayState>("Replay went its own way: recorded hash " + hexHash(playback->getReplay().finalHash) +
                                  ", replayed " + hexHash(hash),
                              Warning);
    if (context.recording)
        context.recording->end(hash);
    playSound("MatchEnd");
    context.getMachine().changeState("DeathState");
}

// The inputs are taken and thrown away.
void PlayState::resume() { takeInputs(); }

// Takes effect when the state is next entered. A match under way is not touched, and a second cue
// before then replaces the first.
void PlayState::cueReplay(Replay replay) { cued = std::move(replay); }

bool PlayState::runsMatch() const { return context.getMatch().isRunning(); }

bool PlayState::isMatchOver() const { return context.getMatch().isOver(); }

const MatchResult& PlayState::getResult() const { return context.getMatch().getResult(); }

void PlayState::playSound(const char* name) const
{
    // The volume is read from the settings for each sound, so a change counts from the next one.
    context.getAssets().getSoundEffects().play(name, static_cast<float>(context.getSettings().getVolume()));
}

// Asks the match and not the label, so it also answers when no GUI was built.
std::string PlayState::getCountdownText() const
{
    const int shown = context.getMatch().getCountdownStep();
    return shown >= 0 && shown <= goStep ? countdownTexts[shown] : "";
}

// Reads the mark itself. An order past the last corner or a mark that was not built gives false.
bool PlayState::isShownOut(std::size_t playerOrder) const
{
    return playerOrder < outMarks.size() && outMarks[playerOrder] && outMarks[playerOrder]->isVisible();
}

// Before the first gauge is drawn the stored value is -1, which is reported as 0, as is an order
// out of range.
float PlayState::getDashGauge(std::size_t playerOrder) const
{
    return playerOrder < shownCharges.size() ? std::max(shownCharges[playerOrder], 0.f) : 0.f;
}

// The bottom corners are crossed against reading order: 2 is the right one, 3 the left. Other
// orders give null, which callers have to test for.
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
