#pragma once
// A small catalogue of other games for tests and demos: the remote-configuration document that turns
// the pop-up and the game-over row on, and the pictures it names, drawn by the art code. The host
// encodes the pictures (PNG, or JPEG where jpeg is set) and serves them under base.
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace DemoCatalogue {

struct Picture {
    std::string path;  // "/img/hexa-drift-wide.jpg": under the base address
    Texture texture;
    bool jpeg = false;
};

struct Catalogue {
    std::string config;  // {"parameters": {...}} with the three catalogue texts and the switches
    std::vector<Picture> pictures;
};

// base: the address the pictures are served at, without a trailing slash ("http://127.0.0.1:8765").
Catalogue Build(const std::string& base);

}  // namespace DemoCatalogue
