// What a start of the game keeps: textures made for a scene go with it, and the art kit's cache holds one
// of each sprite however many starts ask for it.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "platform/Graphics.h"

TEST(TextureLifetime, StartingTheGameAgainAndAgainKeepsNoMoreTextures) {
    TestGame game;  // the first start fills the art kit's cache
    game.Step(2);
    EXPECT_GT(game.scene().assets().textureCount(), 0u) << "the grey levels of the block colours are the scene's";
    const size_t count = Assets::LiveTextureCount(), bytes = Assets::LiveTextureBytes();
    for (int start = 2; start <= 4; ++start) {
        game.Restart();
        game.Step(2);
        EXPECT_EQ(Assets::LiveTextureCount(), count) << "start " << start;
        EXPECT_EQ(Assets::LiveTextureBytes(), bytes) << "start " << start;
    }
}
