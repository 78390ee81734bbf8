/*
 * Plays matches step by step and checks what the match screen shows and when it hands over to the
 * results, pause and main menu screens. A test fills the shared object list, enters PlayState
 * through the state machine and passes time by calling update by hand. Scores and knock-outs set
 * straight on the players reach the labels, portraits and match result with the next update.
 * Objects must be in place before the state is entered, since entering resets them, and scores are
 * set after GO because GO clears them.
 */
#include "states/ScreenFixture.hpp"

#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "gameplay/SpawnerController.hpp"
#include "gameplay/TestArena.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "objects/ObjectType.hpp"
#include "resources/AudioComponent.hpp"
#include "states/PauseState.hpp"

#include <SFML/Audio/Music.hpp>

#include <algorithm>
#include <functional>

namespace
{
class PlayStateDisplay : public ScreenFixture
{
protected:
    // Two players, a spawner, a blocker, a tile layer, a few pooled bullets and the menu's
    // objects, as start-up leaves them.
    void buildArena(int players = 2)
    {
        // A match takes in as many players as this setting says, whatever number was built, so the
        // two are kept equal here. The index picks the spawn point, which limits players to the
        // four entries of playerSpawns.
        settings.playerCount = players;
        for (int index = 0; index < players; ++index)
            factory.createPlayer(playerSpawns[index], {64.f, 64.f}, index, 500.f, 2, TestArena::sprite(64, 64));
        factory.createSpawner({960.f, 540.f}, {0.f, 1.f}, 90.f);
        factory.createBlocker({0.f, 0.f}, {1920.f, 20.f});
        factory.createLayer(Background | Level, {TestArena::sprite(32, 32)}, 0);
        for (int bullet = 0; bullet < 3; ++bullet)
            factory.createBullet({16.f, 16.f}, {1920.f, 1080.f}, TestArena::sprite(16, 16));
        // The two differ in type so that a test can tell them apart on entering a match: Menu
        // alone is switched off, Menu with Level stays on.
        addObject("Mainmenu", Menu, false);
        addObject("Jukebox", Menu | Level, false);
    }

    // Looks through the whole object list, inactive objects included, and keeps the list's order.
    // The result is empty if nothing has the type, so a caller that takes front() must have built
    // such an object.
    std::vector<std::shared_ptr<GameObject>> withType(std::uint32_t type) const
    {
        std::vector<std::shared_ptr<GameObject>> found;
        for (const auto& object : objects.getGameObjects())
            if (object->hasType(type))
                found.push_back(object);
        return found;
    }

    // Passing through the main menu makes this a real entry into PlayState from wherever the
    // machine stands, for example from the results of the match before. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void enterPlay()
    {
        machine.changeState("MainMenuState");
        machine.changeState("PlayState");
        ASSERT_EQ(machine.getCurrentStateName(), "PlayState");
    }

    // Past the countdown: GO has started the match.
    void startMatch()
    {
        enterPlay();
        // One long update carries the countdown through 3, 2 and 1 and lands exactly on GO. The
        // time spent in it does not count towards the players' time alive.
        play().update(3.f * PlayState::countdownStep);
        ASSERT_TRUE(play().runsMatch());
    }

    PlayState& play() { return *machine.playState; }
    std::string labelText(std::size_t order) { return play().getScoreLabel(order)->getText().toAnsiString(); }

    // Clockwise from the top left, the same order in which the players' score labels take the
    // corners.
    const sf::Vector2f playerSpawns[4] = {{300.f, 300.f}, {1600.f, 300.f}, {1600.f, 800.f}, {300.f, 800.f}};
    // Declared before the factory, which is given its address: members are built in this order and
    // destroyed in reverse, so the list outlives the factory.
    DrawList drawing;
    // Players and spawners are built with the screen's services, as in the game.
    GameObjectFactory factory{&objects, &physics, &drawing, &updates, {&input, &settings, &match.getEvents(), [this] {
                                                                           // Asked anew at each call instead of being stored
                                                                           // once, so the answer can change at GO and again at
                                                                           // a pause.
                                                                           return machine.isMatchRunning();
                                                                       }}};
};
} // namespace

TEST_F(PlayStateDisplay, EnteringResetsTheArenaToItsSpawnState)
{
    buildArena();
    // A match that went on for a while: moved, knocked out, scored, bullets in flight.
    for (const auto& object : objects.getGameObjects())
    {
        // Players are switched off and everything else on, bullets and menu picture included, so
        // that each of the activity checks on players, bullets and the menu picture needs a real
        // change to pass.
        object->setActive(!object->hasType(Player));
        object->setPosition(5.f, 5.f);
    }
    objects.getPlayers()[0]->getComponent<ScoreComponent>()->setScore(120);

    enterPlay();

    // Bullets are missing from this list because they have to end up inactive, unlike these four
    // types.
    for (const std::uint32_t type : {Player, Spawner, Blocker, Background})
        for (const auto& object : withType(type))
        {
            SCOPED_TRACE(object->getName());
            EXPECT_TRUE(object->isActive());
            EXPECT_EQ(object->getPosition(), object->getSpawnPosition());
        }
    for (const auto& player : objects.getPlayers())
        EXPECT_EQ(player->getComponent<ScoreComponent>()->getScore(), 0);
    for (const auto& bullet : objects.getBullets())
        EXPECT_FALSE(bullet->isActive());
    EXPECT_TRUE(objects.getGameObject("Jukebox")->isActive());
    EXPECT_FALSE(objects.getGameObject("Mainmenu")->isActive());
}

TEST_F(PlayStateDisplay, LabelsShowThePlaceholderUntilTheFirstUpdateThenTheScores)
{
    buildArena();
    enterPlay();
    for (std::size_t order = 0; order < 4; ++order)
        EXPECT_EQ(labelText(order), "1324");

    // The score is set after this update, not before it: reaching GO would set the 12 back to 0.
    // The short update that follows then copies it to the label.
    play().update(3.f * PlayState::countdownStep);
    objects.getPlayers()[0]->getComponent<ScoreComponent>()->setScore(12);
    play().update(1.f / 60.f);

    EXPECT_EQ(labelText(0), "12");
    EXPECT_EQ(labelText(1), "0");
    // Corners without a player keep the placeholder, hidden.
    EXPECT_EQ(labelText(2), "1324");
    EXPECT_EQ(labelText(3), "1324");
    EXPECT_TRUE(play().getScoreLabel(0)->isVisible());
    EXPECT_TRUE(play().getScoreLabel(1)->isVisible());
    EXPECT_FALSE(play().getScoreLabel(2)->isVisible());
    EXPECT_FALSE(play().getScoreLabel(3)->isVisible());
}

TEST_F(PlayStateDisplay, EachPlayersScoreGoesToItsOwnCorner)
{
    buildArena(4);
    startMatch();
    const auto players = objects.getPlayers();
    // Scores 1 to 4 differ from player to player, so two swapped labels could not pass unnoticed.
    for (std::size_t order = 0; order < players.size(); ++order)
        players[order]->getComponent<ScoreComponent>()->setScore(static_cast<std::int32_t>(order + 1));

    play().update(1.f / 60.f);

    // First to fourth player: top left, top right, bottom right, bottom left.
    const sf::Vector2f corners[] = {{0.f, 0.f}, {1920.f, 0.f}, {1920.f, 1080.f}, {0.f, 1080.f}};
    for (std::size_t order = 0; order < 4; ++order)
    {
        SCOPED_TRACE(order);
        EXPECT_EQ(labelText(order), std::to_string(order + 1));
        // A label lies within a third of the screen of its corner, wholly on the screen.
        const auto label = play().getScoreLabel(order);
        const sf::Vector2f topLeft = label->getAbsolutePosition();
        const sf::Vector2f bottomRight = topLeft + label->getSize();
        EXPECT_GE(topLeft.x, 0.f);
        EXPECT_GE(topLeft.y, 0.f);
        EXPECT_LE(bottomRight.x, 1920.f);
        EXPECT_LE(bottomRight.y, 1080.f);
        // Both distances are measured from the label's top left point. For the second player at x
        // 1920 that means the label has to start to the right of 1920 - 640 = 1280, while the
        // check above keeps its right edge at 1920 or less.
        EXPECT_LT(std::abs(topLeft.x - corners[order].x), 640.f);
        EXPECT_LT(std::abs(topLeft.y - corners[order].y), 360.f);
    }

    // Long scores, then shorter ones over them: each label shows exactly its own number.
    const std::int32_t rounds[][4] = {{1234567, 2147483647, 0, 1000}, {7, 99, 40, 1001}};
    // 2147483647 is the largest std::int32_t and needs ten digits. In the second round 7 follows
    // 1234567 and 99 follows that largest value, so digits left over from the longer number would
    // show up in the comparison.
    for (const auto& scores : rounds)
    {
        for (std::size_t order = 0; order < players.size(); ++order)
            players[order]->getComponent<ScoreComponent>()->setScore(scores[order]);
        play().update(1.f / 60.f);
        for (std::size_t order = 0; order < 4; ++order)
            EXPECT_EQ(labelText(order), std::to_string(scores[order])) << order;
    }
}

TEST_F(PlayStateDisplay, CountsDownBeforeAnythingMovesAndStartsTheMatchAtGo)
{
    buildArena();
    enterPlay();
    const auto spawner = withType(Spawner).front()->getComponent<SpawnerController>();
    const auto firstScore = objects.getPlayers()[0]->getComponent<ScoreComponent>();
    struct Step
    {
        float after; // seconds since the match opened
        const char* shown;
        bool running;
    };
    // Each change is tested on its boundary and again between boundaries: 2.9 still shows 1, 3.0
    // shows GO. By 3.8 the text is gone while the match runs on.
    const Step steps[] = {{0.f, "3", false},  {0.5f, "3", false}, {1.f, "2", false},  {2.f, "1", false},
                          {2.9f, "1", false}, {3.f, "GO", true},  {3.5f, "GO", true}, {3.8f, "", true}};
    // The table holds times since the opening, but update takes a length, so the difference is
    // passed: from 2.0 to 2.9 it is 0.9. The first row passes a length of zero and shows the state
    // right after entering.
    float elapsed = 0.f;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.after);
        // The countdown's steps update the scores like any other step.
        play().update(step.after - elapsed);
        elapsed = step.after;
        EXPECT_EQ(play().getCountdownText(), step.shown);
        EXPECT_EQ(play().runsMatch(), step.running);
        // The screen and the machine must give the same answer, because the players and spawners
        // ask the machine.
        EXPECT_EQ(machine.isMatchRunning(), step.running);
        // A spawner counts towards its volley only from GO.
        const float fireTimer = spawner->getFireTimer();
        spawner->update(0.25f);
        // Compares two truth values: the timer has to move when the match runs and has to stand
        // still when it does not. The spawner is updated by hand for this, with its timer read
        // just before.
        EXPECT_EQ(spawner->getFireTimer() != fireTimer, step.running);
        for (const auto& player : objects.getPlayers())
            EXPECT_TRUE(player->isActive());
        if (!step.running)
        {
            EXPECT_EQ(labelText(0), "0");
        }
    }
    // GO started the points from nothing: what the countdown ticked up is gone.
    EXPECT_LT(firstScore->getAliveTime(), 1.f);
    // From GO at 3.0 to the last row at 3.8 only 0.8 seconds have counted, too little for a point.
    // Time kept from the countdown would have made it 3.8.
    EXPECT_EQ(labelText(0), "0");
}

TEST_F(PlayStateDisplay, AKnockOutBurstsWhereItHappenedAndGreysOutThatPortrait)
{
    buildArena();
    startMatch();
    const auto players = objects.getPlayers();
    EXPECT_FALSE(play().isShownOut(0));
    EXPECT_FALSE(play().isShownOut(1));

    // Knocked out where it stood: the burst shows at its centre.
    players[1]->setPosition(1600.f, 300.f);
    // Switching a player off is all a knock-out is to the screen, which notices it in the next
    // update. The first player stays active, so the match goes on.
    players[1]->setActive(false);
    const auto widgetsBefore = gui->getWidgets().size();
    play().update(1.f / 60.f);

    EXPECT_FALSE(play().isShownOut(0));
    EXPECT_TRUE(play().isShownOut(1));
    ASSERT_EQ(play().getBurstCount(), 1u);
    EXPECT_EQ(gui->getWidgets().size(), widgetsBefore + 1);
    // A new widget goes to the end of the list, so the last one is the burst just added.
    const auto burst = gui->getWidgets().back();
    // The player is 64 by 64 and stands at (1600, 300), which puts its centre at (1600 + 32, 300 +
    // 32) = (1632, 332). Half the burst's own size is added so that its size does not matter.
    EXPECT_EQ(burst->getAbsolutePosition() + burst->getSize() / 2.f, sf::Vector2f(1632.f, 332.f));

    // The burst is gone after its moment; the portrait stays grey.
    for (int frame = 0; frame < 60; ++frame)
        play().update(1.f / 60.f);
    // Sixty steps make one second, longer than a burst lasts. The player was inactive in all of
    // them, so a count of zero also shows that only the moment of going out sets off a burst.
    EXPECT_EQ(play().getBurstCount(), 0u);
    EXPECT_EQ(gui->getWidgets().size(), widgetsBefore);
    EXPECT_TRUE(play().isShownOut(1));
}

TEST_F(PlayStateDisplay, TheDashGaugeEmptiesOnADashAndFillsOverTheRecharge)
{
    buildArena();
    startMatch();
    const auto controller = objects.getPlayers()[0]->getComponent<PlayerController>();
    play().update(1.f / 60.f);
    EXPECT_FLOAT_EQ(play().getDashGauge(0), 1.f);

    // Each step of the match recharges it by a step's length too.
    const float step = 1.f / 60.f;
    // Hands the dash straight to the controller, which empties the gauge at once without waiting
    // for an update.
    controller->play({{1.f, 0.f}, true, false});
    play().update(step);
    // A full recharge takes three seconds, so one step of 1/60 fills 1/180 of the gauge, about
    // 0.0056.
    EXPECT_NEAR(play().getDashGauge(0), step / 3.f, 1e-5f);
    controller->update(1.5f);
    play().update(step);
    // The 1.5 seconds given by hand and two match steps add up to about 1.533, or 0.511 of the
    // three seconds.
    EXPECT_NEAR(play().getDashGauge(0), (1.5f + 2.f * step) / 3.f, 1e-4f);
    // Brings the total to 3.5 seconds and three steps, about 3.55, which is past the full
    // recharge: the gauge stops at 1 and does not go on to 1.18.
    controller->update(2.f);
    play().update(1.f / 60.f);
    EXPECT_FLOAT_EQ(play().getDashGauge(0), 1.f);
    // The other player has not dashed.
    EXPECT_FLOAT_EQ(play().getDashGauge(1), 1.f);
}

TEST_F(PlayStateDisplay, OnceNoPlayerIsActiveTheResultsNameTheLastOneStanding)
{
    buildArena();
    startMatch();
    const auto players = objects.getPlayers();
    players[0]->getComponent<ScoreComponent>()->setScore(3);
    players[1]->getComponent<ScoreComponent>()->setScore(9);

    play().update(1.f / 60.f);
    players[0]->setActive(false);
    // An update between the two knock-outs is what sets them apart in time. With one player still
    // active the match carries on.
    play().update(1.f / 60.f);
    EXPECT_EQ(machine.getCurrentStateName(), "PlayState");
    EXPECT_FALSE(play().isMatchOver());

    players[1]->setActive(false);
    play().update(1.f / 60.f);

    EXPECT_EQ(machine.getCurrentStateName(), "DeathState");
    // The result stays readable on the play state after the machine has moved on. Its entries are
    // in player order, not in order of placing, and playerIndex counts from 0.
    const auto& result = play().getResult().players;
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].playerIndex, 0);
    EXPECT_EQ(result[0].score, 3);
    EXPECT_FALSE(result[0].winner);
    EXPECT_EQ(result[1].playerIndex, 1);
    EXPECT_EQ(result[1].score, 9);
    EXPECT_TRUE(result[1].winner);
}

TEST_F(PlayStateDisplay, PlayersOutInTheSameFrameShareTheWin)
{
    buildArena(3);
    startMatch();
    const auto players = objects.getPlayers();
    // This player is out one update earlier than the others, so it has no share in the win. The
    // other two go out between the same two updates and count as last together.
    players[2]->setActive(false);
    play().update(1.f / 60.f);
    players[0]->setActive(false);
    players[1]->setActive(false);
    play().update(1.f / 60.f);

    ASSERT_EQ(machine.getCurrentStateName(), "DeathState");
    const auto& result = play().getResult().players;
    ASSERT_EQ(result.size(), 3u);
    EXPECT_TRUE(result[0].winner);
    EXPECT_TRUE(result[1].winner);
    EXPECT_FALSE(result[2].winner);
}

TEST_F(PlayStateDisplay, EachMatchTakesPartTheCountOfPlayersChosenBeforeIt)
{
    // Start-up builds all four; the count changes between matches, down and back up.
    buildArena(4);
    // Lowered after building, so the four players found next show that getAllPlayers ignores the
    // setting.
    settings.playerCount = 1;
    const auto all = objects.getAllPlayers();
    ASSERT_EQ(all.size(), 4u);
    for (const std::int32_t count : {3, 1, 4, 2})
    {
        SCOPED_TRACE("count " + std::to_string(count));
        settings.playerCount = count;
        // Everyone who took part was switched off at the end of the round before, so entering has
        // to bring back exactly the first count of them.
        startMatch();
        const auto players = objects.getPlayers();
        ASSERT_EQ(players.size(), static_cast<std::size_t>(count));
        for (std::size_t order = 0; order < all.size(); ++order)
        {
            // With a count of 3, orders 0, 1 and 2 take part, while order 3 stays inactive and its
            // label hidden.
            const bool takesPart = order < static_cast<std::size_t>(count);
            EXPECT_EQ(all[order]->isActive(), takesPart) << "player " << order + 1;
            EXPECT_EQ(play().getScoreLabel(order)->isVisible(), takesPart) << "player " << order + 1;
        }

        // Only those taking part end the match and are listed on the results.
        for (const auto& player : players)
            player->setActive(false);
        play().update(1.f / 60.f);
        ASSERT_EQ(machine.getCurrentStateName(), "DeathState");
        ASSERT_EQ(play().getResult().players.size(), static_cast<std::size_t>(count));
        for (std::size_t order = 0; order < players.size(); ++order)
            EXPECT_EQ(play().getResult().players[order].playerIndex, static_cast<std::int32_t>(order));
    }
}

TEST_F(PlayStateDisplay, ANewMatchStartsOverWithOneSetOfCorners)
{
    buildArena();
    startMatch();
    const auto widgetsOfAMatch = gui->getWidgets().size();
    const auto score = objects.getPlayers()[0]->getComponent<ScoreComponent>();
    // Leaves both time alive and points behind, so the zeros checked at the end can only come from
    // the new match.
    score->update(20.f);
    score->setScore(40);
    for (const auto& player : objects.getPlayers())
        player->setActive(false);
    play().update(1.f / 60.f);
    ASSERT_EQ(machine.getCurrentStateName(), "DeathState");

    machine.changeState("PlayState");

    // An equal count means the widgets of the finished match were taken away before the new ones
    // were added.
    EXPECT_EQ(gui->getWidgets().size(), widgetsOfAMatch);
    // The cast gives null for a widget of another kind, which adds nothing. Four corners with two
    // pictures each make 8, although only two players take part.
    std::size_t pictures = 0;
    for (const auto& widget : gui->getWidgets())
        pictures += std::dynamic_pointer_cast<gui::Picture>(widget) ? 1 : 0;
    // A portrait and its grey twin in each corner.
    EXPECT_EQ(pictures, 8u);
    EXPECT_EQ(play().getCountdownText(), "3");
    EXPECT_FALSE(play().runsMatch());
    play().update(3.f * PlayState::countdownStep);
    EXPECT_EQ(machine.getCurrentStateName(), "PlayState");
    EXPECT_EQ(labelText(0), "0");
    // The update that reaches GO adds none of its own length to the time alive, hence exactly
    // zero.
    EXPECT_FLOAT_EQ(score->getAliveTime(), 0.f);
    EXPECT_FALSE(play().isShownOut(0));
}

TEST_F(PlayStateDisplay, APlayerSetToAGamepadItLacksGetsANoteUntilOneIsPluggedIn)
{
    // Index 1 is the second player; the first is left as it was and must not get a note.
    settings.getUseController(1) = true;
    buildArena();
    enterPlay();
    play().update(1.f / 60.f);
    const auto& notes = play().getGamepadNotes();
    EXPECT_FALSE(notes.getNote(0)->isVisible());
    EXPECT_TRUE(notes.getNote(1)->isVisible());
    EXPECT_EQ(notes.getNote(1)->getText(), "no gamepad");

    device.connect(1);
    // The input has to take in the changed device before the screen is updated, or the note would
    // still follow the old state.
    input.update();
    play().update(1.f / 60.f);
    EXPECT_FALSE(notes.getNote(1)->isVisible());
    device.disconnect(1);
    input.update();
    play().update(1.f / 60.f);
    EXPECT_TRUE(notes.getNote(1)->isVisible());
}

TEST_F(PlayStateDisplay, WithoutPlayersTheMatchNeverEndsByItself)
{
    // A spawner without any player, so the list of players stays empty for the whole match.
    addObject("Spawner", Spawner | Level);
    enterPlay();

    for (int frame = 0; frame < 3; ++frame)
        play().update(1.f / 60.f);

    EXPECT_FALSE(play().isMatchOver());
    EXPECT_EQ(machine.getCurrentStateName(), "PlayState");
}

TEST_F(PlayStateDisplay, PauseShowsItsOverlayAndResumesTheMatchWhereItStood)
{
    buildArena();
    // While paused the music drops to 35 percent of this setting: 40 becomes 14.
    settings.getVolume() = 40;
    const auto audio = std::make_shared<AudioComponent>(objects.getGameObject("Jukebox"));
    audio->addTrack(std::make_shared<sf::Music>());
    objects.getGameObject("Jukebox")->addComponent(audio);
    startMatch();
    const auto player = objects.getPlayers()[0];
    // Away from its spawn point at (300, 300), and with the other player out, so that entering the
    // match anew would show in position and in active names.
    player->setPosition({700.f, 650.f});
    objects.getPlayers()[1]->setActive(false);
    // Lets the knock-out add its burst before the widgets are copied for comparison.
    play().update(1.f / 60.f);
    const auto active = activeNames();
    const auto widgets = gui->getWidgets();

    // Resume and Main menu buttons, each with its caption under it.
    struct Way
    {
        const char* name;
        std::function<void()> resume;
    };
    const Way ways[] = {{"the pause key again", [this] { PauseState::togglePause(machine); }},
                        {"the Resume button", [this] { click(960.f, 548.f); }}};
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.name);
        PauseState::togglePause(machine);
        ASSERT_EQ(machine.getCurrentStateName(), "PauseState");
        EXPECT_FALSE(machine.isMatchRunning());
        EXPECT_EQ(activeNames(), active);
        // Has to hold before the next check, since std::equal reads as many widgets from the
        // current list as the old one had. The overlay comes after the match's widgets and leaves
        // those in place.
        ASSERT_EQ(gui->getWidgets().size(), widgets.size() + machine.pauseState->getOverlay().size());
        EXPECT_TRUE(std::equal(widgets.begin(), widgets.end(), gui->getWidgets().begin()));

        // The music plays on, quieter.
        EXPECT_FLOAT_EQ(audio->getTracks()[0]->getVolume(), 14.f);
        // A dash pressed while the match stood still is not played when it goes on.
        player->getComponent<PlayerController>()->onButtonPressed(Button::X);

        way.resume();
        EXPECT_FALSE(player->getComponent<PlayerController>()->takeInput().dash);
        EXPECT_FLOAT_EQ(audio->getTracks()[0]->getVolume(), 40.f);
        EXPECT_EQ(machine.getCurrentStateName(), "PlayState");
        EXPECT_TRUE(machine.isMatchRunning());
        // Compares pointers, so these must be the very same widgets in the same order, with the
        // overlay gone.
        EXPECT_EQ(gui->getWidgets(), widgets);
        // Not entered anew: nothing went back to its spawn point, and no countdown again.
        EXPECT_EQ(player->getPosition(), sf::Vector2f(700.f, 650.f));
        EXPECT_NE(play().getCountdownText(), "3");
        EXPECT_EQ(activeNames(), active);
    }

    // Main menu leaves the match; outside a match the pause key does nothing.
    PauseState::togglePause(machine);
    EXPECT_LT(audio->getTracks()[0]->getVolume(), 20.f);
    click(960.f, 678.f);
    // Leaving through the menu has to restore the volume as well, not just resuming.
    EXPECT_FLOAT_EQ(audio->getTracks()[0]->getVolume(), 40.f);
    EXPECT_EQ(machine.getCurrentStateName(), "MainMenuState");
    PauseState::togglePause(machine);
    EXPECT_EQ(machine.getCurrentStateName(), "MainMenuState");
}
