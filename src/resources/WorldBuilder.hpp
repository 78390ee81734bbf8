// What the world's objects are made of loaded assets. The asset registry loads the files of its
// table and of a map and hands them to a builder from the layer that knows the prefabs, in this
// order: the bullet pool, each full-screen picture, the jukebox, then the level of the map.
#pragma once

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace sf
{
class Music;
class Sprite;
} // namespace sf

class AssetStore;
struct TmxMap;

class WorldBuilder
{
public:
    // The pool of bullets, each drawing its own copy of the bullet's sprite.
    virtual void buildBulletPool(const sf::Sprite& bullet, sf::Vector2f bulletSize) = 0;
    // A full-screen picture showing the registered sprite of key, whose image has imageSize.
    virtual void buildScreen(const std::string& key, const std::shared_ptr<sf::Sprite>& sprite,
                             sf::Vector2u imageSize) = 0;
    // The music object, with the tracks that opened in the order it plays them.
    virtual void buildJukebox(const std::vector<std::shared_ptr<sf::Music>>& tracks) = 0;
    // The arena of a read map; its tilesets and images are loaded through assets. False, after
    // one Error line, when the map cannot be built.
    virtual bool buildLevel(const TmxMap& map, AssetStore& assets) = 0;

protected:
    ~WorldBuilder() = default;
};
