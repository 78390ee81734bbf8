#include "states/ScreenFixture.hpp"

#include "gui/BitmapButton.hpp"
#include "gui/Label.hpp"
#include "objects/ObjectType.hpp"

namespace
{
using ResultsScreenDisplay = ScreenFixture;

MatchResult resultOf(std::vector<MatchResult::Entry> players) { return MatchResult{std::move(players)}; }
} // namespace

TEST(ResultsText, NamesTheWinnerOrTheScoreOfALonePlayer)
{
    struct Case
    {
        MatchResult result;
        std::string headline;
    };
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
    addObject("Gameover", 0u, false);
    addObject("Jukebox", Menu | Level, false);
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
    EXPECT_EQ(texts, (std::vector<std::string>{"Match over", ""}));
    ASSERT_EQ(buttons.size(), 2u);

    click(centreOf(*buttons[0]).x, centreOf(*buttons[0]).y);
    EXPECT_EQ(machine.getCurrentStateName(), "PlayState");
    EXPECT_EQ(machine.playState->getCountdownText(), "3");

    machine.changeState("DeathState");
    const auto menu = std::dynamic_pointer_cast<gui::BitmapButton>(gui->getWidgets().back());
    ASSERT_TRUE(menu);
    click(centreOf(*menu).x, centreOf(*menu).y);
    EXPECT_EQ(machine.getCurrentStateName(), "MainMenuState");
}
