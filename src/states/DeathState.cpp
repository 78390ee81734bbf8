/*
 * Turns the result held by the machine's play state into a headline, one row of scores and two or
 * three buttons. The base init and openScreen run first, and a failure of either ends init before
 * a widget is made. headline and scoreLines work from the result alone, so the log line and the
 * labels carry the same text. The buttons act later, when pressed, by asking the machine to change
 * state.
 */
#include "states/DeathState.hpp"

#include "base/Debug.hpp"
#include "gameplay/MatchRecording.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Label.hpp"
#include "gui/Renderers.hpp"
#include "states/MenuWidgets.hpp"
#include "states/PlayState.hpp"
#include "states/StateMachine.hpp"

#include <SFML/Graphics/Text.hpp>

namespace
{
// Above and below the picture's panel of the 1920 x 1080 layout.
const sf::Vector2f headlinePosition(0.f, 150.f);
const sf::Vector2f headlineSize(1920.f, 120.f);
constexpr unsigned headlineTextSize = 72;
const sf::Color headlineColor(255, 214, 90);
const sf::Vector2f scoresPosition(0.f, 770.f);
const sf::Vector2f scoresSize(1920.f, 60.f);
constexpr unsigned scoresTextSize = 36;
const sf::Vector2f buttonSize(194.f, 96.f);
// Retry and Main menu either side of the middle; Watch replay between them when there is a match
// to watch.
constexpr float buttonGap = 60.f;
// With two buttons 194 wide, Retry runs from 960 - 194 - 30 = 736 to 930 and Main menu starts at
// 990, which leaves the gap of 60 centred on 960.
const sf::Vector2f retryPosition(960.f - buttonSize.x - buttonGap / 2.f, 900.f);
const sf::Vector2f menuPosition(960.f + buttonGap / 2.f, 900.f);
// With three buttons the left edges are 609, 863 and 1117: each is 194 + 60 = 254 after the one
// before, and the middle button is centred on 960.
const sf::Vector2f retryBesideReplay(960.f - buttonSize.x * 1.5f - buttonGap, 900.f);
const sf::Vector2f replayPosition(960.f - buttonSize.x / 2.f, 900.f);
const sf::Vector2f menuBesideReplay(960.f + buttonSize.x / 2.f + buttonGap, 900.f);

// Indexes count from 0, so index 0 reads "Player 1".
std::string playerText(std::int32_t playerIndex) { return "Player " + std::to_string(playerIndex + 1); }

std::shared_ptr<gui::Label> createText(const std::string& text, sf::Vector2f position, sf::Vector2f size,
                                       unsigned textSize, sf::Color color)
{
    auto label = gui::Label::create(text);
    label->setPosition(position);
    label->setSize(size);
    label->setTextSize(textSize);
    label->getRenderer()->setTextColor(color);
    label->getRenderer()->setTextStyle(sf::Text::Bold);
    // The labels span the whole layout width, so a filled background would lay a band across the
    // picture.
    label->getRenderer()->setBackgroundColor(sf::Color::Transparent);
    label->getRenderer()->setBorderColor(sf::Color::Transparent);
    label->setHorizontalAlignment(gui::Label::HorizontalAlignment::Center);
    label->setVerticalAlignment(gui::Label::VerticalAlignment::Center);
    return label;
}
} // namespace

std::string DeathState::headline(const MatchResult& result)
{
    // A lone player gets the score whether or not the winner flag is set.
    if (result.players.size() == 1)
        return "Score: " + std::to_string(result.players.front().score);
    std::vector<std::string> winners;
    for (const auto& entry : result.players)
        if (entry.winner)
            winners.push_back(playerText(entry.playerIndex));
    // A result without players also ends here, since it has no winner to list.
    if (winners.empty())
        return "Match over";
    if (winners.size() == 1)
        return winners.front() + " wins!";
    // Knocked out by the same volley in the same frame: nobody outlasted the other.
    std::string text = "Draw: ";
    // The last name follows " and ", those between follow a comma: winners with indexes 0, 1 and 3
    // give "Draw: Player 1, Player 2 and Player 4".
    for (std::size_t i = 0; i < winners.size(); ++i)
        text += (i == 0 ? "" : i + 1 == winners.size() ? " and " : ", ") + winners[i];
    return text;
}

std::vector<std::string> DeathState::scoreLines(const MatchResult& result)
{
    std::vector<std::string> lines;
    for (const auto& entry : result.players)
        lines.push_back(playerText(entry.playerIndex) + ": " + std::to_string(entry.score));
    return lines;
}

bool DeathState::init(StateHost* game)
{
    if (!GameState::init(game))
        return false;
    const auto gui = openScreen<DeathState>(context, {"Gameover", "Jukebox"});
    if (!gui)
        return false;

    StateMachine& machine = context.getMachine();
    // Used when the machine has no play state. It is a named local because result may refer to it
    // until init returns.
    const MatchResult none;
    const MatchResult& result = machine.playState ? machine.playState->getResult() : none;
    std::string scores;
    // All scores share one label, so the separator goes before every line but the first.
    for (const std::string& line : scoreLines(result))
        scores += (scores.empty() ? "" : "      ") + line;
    Debug::log<DeathState>("Results: " + headline(result) + (scores.empty() ? "" : " (" + scores + ")"), Info);

    const AssetStore& assets = context.getAssets();
    const MatchRecording* const recording = context.recording;
    // The replay handler uses all three directly, so its button is made only when they exist; the
    // same flag picks the positions of the other two.
    const bool watchable = recording && recording->getLastMatch() && machine.playState;
    auto retry = createImageButton(assets, "retryTexture", "retryTextureHover",
                                   watchable ? retryBesideReplay : retryPosition, buttonSize);
    retry->onPress([&machine] { machine.changeState("PlayState"); });
    auto menu = createImageButton(assets, "menuTexture", "menuTextureHover",
                                  watchable ? menuBesideReplay : menuPosition, buttonSize);
    menu->onPress([&machine] { machine.changeState("MainMenuState"); });

    gui->add(createText(headline(result), headlinePosition, headlineSize, headlineTextSize, headlineColor), "");
    gui->add(createText(scores, scoresPosition, scoresSize, scoresTextSize, sf::Color::White), "");
    gui->add(retry, "");
    if (watchable)
    {
        auto replay = createImageButton(assets, "replayTexture", "replayTextureHover", replayPosition, buttonSize);
        // The match just played, from memory; it ends on a results screen of its own.
        replay->onPress([&machine, recording] {
            // Cued before the change of state, so the play state already holds the match when its
            // init runs.
            machine.playState->cueReplay(*recording->getLastMatch());
            machine.changeState("PlayState");
        });
        gui->add(replay, "");
    }
    gui->add(menu, "");
    return true;
}
