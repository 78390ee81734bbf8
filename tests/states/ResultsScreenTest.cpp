/*
 * Checks the results screen, first its wording and then its buttons. The wording is tested on
 * hand-made results without any screen, while the other tests enter DeathState through the machine
 * and click the widgets it put up. A finished recording in the machine's context adds a replay
 * button between the retry and main menu ones, and its recorded steps are then used up one per
 * update.
 */
#include "states/ScreenFixture.hpp"

#include "gameplay/MatchRecording.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Label.hpp"
#include "objects/ObjectType.hpp"

namespace
{
using ResultsScreenDisplay = ScreenFixture;

// An entry holds the player's index, the score and whether that player won, in this order.
MatchResult resultOf(std::vector<MatchResult::Entry> players) { return MatchResult{std::move(players)}; }
} // namespace

TEST(ResultsText, NamesTheWinnerOrTheScoreOfALonePlayer)
{
    struct Case
    {
        MatchResult result;
        std::string headline;
    };
    // The number shown is the index plus one, not the place in the list: index 3 in third place
    // reads Player 4. A single entry gives the score even though it is marked as winner, and
    // several winners are joined by commas with "and" before the last.
    const Case cases[] = {
        {resultOf({{0, 12, true}}), "Score: 12"},
        {resultOf({{0, 3, false}, {1, 9, true}}), "Player 2 wins!"},
        {resultOf({{0, 5, true}, {1, 5, true}, {2, 1, false}}), "Draw: Player 1 and Player 2"},
        {resultOf({{0, 5, true}, {1, 5, true}, {3, 5, true}}), "Draw: Player 1, Player 2 and Player 4"},
        // A results screen reached without a match (nothing to name) still says something.
        {resultOf({}), "Match over"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeathState::headline(c.result), c.headline);
    EXPECT_EQ(DeathState::scoreLines(resultOf({{0, 3, false}, {3, 40, true}})),
              (std::vector<std::string>{"Player 1: 3", "Player 4: 40"}));
}

TEST_F(ResultsScreenDisplay, ShowsTheGameOverPictureAndOffersRetryAndTheMainMenu)
{
    // Has no type at all, so choosing objects by type could not bring it up.
    addObject("Gameover", 0u, false);
    addObject("Jukebox", Menu | Level, false);
    // Active beforehand, so its absence from the names below shows that the screen switched it
    // off.
    addObject("Player", Player | Level);
    addObject("Mainmenu", Menu, false);
    machine.changeState("DeathState");

    EXPECT_EQ(activeNames(), (std::vector<std::string>{"Gameover", "Jukebox"}));
    std::vector<std::shared_ptr<gui::BitmapButton>> buttons;
    std::vector<std::string> texts;
    for (const auto& widget : gui->getWidgets())
    {
        if (const auto button = std::dynamic_pointer_cast<gui::BitmapButton>(widget))
            buttons.push_back(button);
        if (const auto label = std::dynamic_pointer_cast<gui::Label>(widget))
            texts.push_back(label->getText().toAnsiString());
    }
    // Headline first, then the score lines, which are empty because no match was played.
    EXPECT_EQ(texts, (std::vector<std::string>{"Match over", ""}));
    ASSERT_EQ(buttons.size(), 2u);

    click(centreOf(*buttons[0]).x, centreOf(*buttons[0]).y);
    EXPECT_EQ(machine.getCurrentStateName(), "PlayState");
    EXPECT_EQ(machine.playState->getCountdownText(), "3");

    machine.changeState("DeathState");
    // Looked up again after re-entering the screen; the main menu button is the last widget.
    const auto menu = std::dynamic_pointer_cast<gui::BitmapButton>(gui->getWidgets().back());
    ASSERT_TRUE(menu);
    click(centreOf(*menu).x, centreOf(*menu).y);
    EXPECT_EQ(machine.getCurrentStateName(), "MainMenuState");
}

TEST_F(ResultsScreenDisplay, WatchReplayPlaysTheLastMatchBackAndOneThatRunsOutEndsInTheMainMenu)
{
    addObject("Gameover", 0u, false);
    addObject("Jukebox", Menu | Level, false);
    addObject("Mainmenu", Menu, false);
    MatchRecording recording({"0.1.0", 1, 2});
    StateContext recorded = context();
    recorded.recording = &recording;
    machine.setContext(recorded);
    // Collects the buttons at each call, because every change of state changes the widgets.
    const auto buttons = [this] {
        std::vector<std::shared_ptr<gui::BitmapButton>> found;
        for (const auto& widget : gui->getWidgets())
            if (const auto button = std::dynamic_pointer_cast<gui::BitmapButton>(widget))
                found.push_back(button);
        return found;
    };
    machine.changeState("DeathState");
    EXPECT_EQ(buttons().size(), 2u) << "a replay offered before any match ended";

    // A match cut short: two steps, and no end of the match in them.
    recording.begin(1, 42);
    recording.record({});
    recording.record({});
    recording.end(7);
    // The screen has to be left and entered again for the new recording to be offered.
    machine.changeState("MainMenuState");
    machine.changeState("DeathState");
    const auto offered = buttons();
    ASSERT_EQ(offered.size(), 3u);
    click(centreOf(*offered[1]).x, centreOf(*offered[1]).y);
    ASSERT_EQ(machine.getCurrentStateName(), "PlayState");
    EXPECT_TRUE(machine.playState->isPlayingBack());
    // Playing back takes over the recorded seed, so that chance falls out as it did in the match.
    EXPECT_EQ(match.getSeed(), 42u);

    const auto warnings = [this] {
        std::size_t count = 0;
        for (const std::string& line : log.lines())
            count += line.find("[WARNING]") != std::string::npos;
        return count;
    };
    machine.playState->update(1.f / 60.f);
    machine.playState->update(1.f / 60.f);
    EXPECT_EQ(machine.getCurrentStateName(), "PlayState");
    EXPECT_EQ(warnings(), 0u);
    // Two updates used the two recorded steps. This third one finds none left, so it logs one
    // warning and leaves for the main menu.
    machine.playState->update(1.f / 60.f);
    EXPECT_EQ(machine.getCurrentStateName(), "MainMenuState");
    EXPECT_EQ(warnings(), 1u);
    // The next match is the players' own again.
    machine.changeState("PlayState");
    EXPECT_FALSE(machine.playState->isPlayingBack());
}
