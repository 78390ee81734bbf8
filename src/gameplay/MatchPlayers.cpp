#include "gameplay/MatchPlayers.hpp"

#include "gameplay/PlayerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"

void choosePlayers(GameObjectRegistry& objects, std::int32_t count)
{
    // By index, not by the map's order, so a map that lists player 2 first still gives a
    // one-player match to player 1. A player without a controller has no index to judge by.
    objects.setTakingPart([count](const GameObject& player) {
        const auto controller = player.getComponent<PlayerController>();
        return !controller || controller->getPlayerIndex() < count;
    });
    for (const auto& player : objects.getAllPlayers())
        if (!objects.isTakingPart(*player))
            player->setActive(false);
}
