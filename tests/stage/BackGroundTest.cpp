// The parallax background: layers follow the camera at their factors, drift, and wrap.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "stage/BackGround.h"
#include "support/HeadlessGame.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// One call of BackGround::Wrap and the position it must return. The tile size isn't part of the
// case: the loop passes {10, 5}, so a tile stays put up to 15 units away in x and 7.5 in y.
struct WrapCase {
    Vector3 tile;
    Vector2 player;
    bool nine;
    Vector3 expected;
};

class BackGroundTest : public ::testing::Test {
  protected:
    // The fields are filled before CreateBackGround, which lays out its tiles from them, three or
    // nine to a layer. The camera is handed over after the build and before the first frame runs.
    // With build false the component keeps its layers but has no tiles.
    BackGround& Make(std::vector<BackGroundLayer> layers, bool nine = false, bool build = true) {
        engine::GameObject& root = engine::NewObject("BackGround_1");
        auto* background = root.AddComponent<BackGround>();
        background->nineImage = nine;
        background->paramBackGround = std::move(layers);
        if (build) background->CreateBackGround();
        background->player = &m_player;
        return *background;
    }
    // A parallax factor of 0 leaves the layer fixed in the world, 1 moves it with the camera; dx
    // and dy are a drift in units per second.
    static BackGroundLayer Layer(float px, float py, float dx = 0, float dy = 0) {
        BackGroundLayer layer;
        layer.size = {10, 5};
        layer.parallaxSpeedX = px;
        layer.parallaxSpeedY = py;
        layer.backGroundSpeedX = dx;
        layer.backGroundSpeedY = dy;
        return layer;
    }

    testing_support::HeadlessGame m_game;
    // Declared after m_game because members are initialised in order of declaration, and this
    // object is made in the running headless game.
    engine::GameObject& m_player = engine::NewObject("Camera");
};

}  // namespace

// A jump is three tile sizes, the width of the whole row. For example a tile at x = -20 is more
// than 15 from the player, so it moves by 30 to x = 10; with nine tiles, y = -10 is beyond 7.5 and
// moves by 15 to 5.
TEST(BackGroundWrap, TilesJumpThreeSizesOnlyBeyondOneAndAHalf) {
    const WrapCase cases[] = {
        {{-20, 0, 0}, {0, 0}, false, {10, 0, 0}},  // two widths left: ends one right
        {{20, 0, 0}, {0, 0}, false, {-10, 0, 0}},
        {{-15, 0, 0}, {0, 0}, false, {-15, 0, 0}},  // exactly 1.5 widths stays
        {{0, -50, 0}, {0, 0}, false, {0, -50, 0}},  // a row never moves vertically
        {{0, -10, 0}, {0, 0}, true, {0, 5, 0}},
        {{0, 10, 0}, {0, 0}, true, {0, -5, 0}},
        {{-20, -10, 0}, {0, 0}, true, {10, 5, 0}},
    };
    for (const WrapCase& c : cases) {
        EXPECT_EQ(BackGround::Wrap(c.tile, {10, 5}, c.player, c.nine), c.expected)
            << c.tile.x << " " << c.tile.y;
    }
}

TEST_F(BackGroundTest, BuildsThreeTilesPerLayerOrNineWithRows) {
    BackGround& row = Make({Layer(0, 0), Layer(1, 1)});
    EXPECT_EQ(row.countBounds, 6);
    // Tiles are listed from left to right around the centre, so index 0 lies one width left and
    // index 2 one width right.
    EXPECT_EQ(row.allCreateSprite[0]->transform().Position(), (Vector3{-10, 0, 0}));
    EXPECT_EQ(row.allCreateSprite[2]->transform().Position(), (Vector3{10, 0, 0}));
    EXPECT_NE(row.gameObject().Find("Parallax BackGround Layer_1/Move BackGround Layer_1"),
              nullptr);
    BackGround& nine = Make({Layer(0, 0)}, true);
    EXPECT_EQ(nine.countBounds, 9);
    // With rows the list begins at the lower left tile, one width left and one height down.
    EXPECT_EQ(nine.allCreateSprite[0]->transform().Position(), (Vector3{-10, -5, 0}));
    EXPECT_NE(nine.gameObject().Find(
                  "Parallax BackGround Layer_0/Move BackGround Layer_0/Top Horizontal Parent"),
              nullptr);
    nine.DeleteBackGround();
    EXPECT_FALSE(nine.haveBackGround);
    EXPECT_EQ(nine.countBounds, 0);
}

TEST_F(BackGroundTest, LayersFollowTheCameraAtTheirFactorsAndDrift) {
    BackGround& background = Make({Layer(0, 0), Layer(1, 0), Layer(0.5f, 0.5f), Layer(0, 0, 2, 0)});
    // This frame runs with the camera still at the origin, so the move to {8, 4} that follows
    // counts in full: a factor of 0.5 gives {4, 2}.
    m_game.RunFrames(1);
    m_player.transform().Position({8, 4, 0});
    m_game.RunFrames(50);  // one second
    auto at = [&](int i) { return background.parallaxBackgroundLayer[i]->transform().Position(); };
    EXPECT_EQ(at(0), (Vector3{0, 0, 0}));
    EXPECT_EQ(at(1), (Vector3{8, 0, 0}));
    EXPECT_EQ(at(2), (Vector3{4, 2, 0}));
    // The frame before the camera's move drifts too: 51 frames of 0.02 s at 2 units per second
    // make 2.04.
    EXPECT_NEAR(background.moveBackGroundLayer[3]->transform().Position().x, 2.04f,
                1e-3f);  // 51 frames
}

TEST_F(BackGroundTest, TilesKeepCoveringTheCameraFarAlongTheStage) {
    BackGround& background = Make({Layer(0, 0)});
    m_game.RunFrames(1);
    // Steps of 4 units stay below the tile width of 10, so the tiles can keep up by wrapping as
    // the camera goes.
    for (int x = 0; x <= 400; x += 4) {
        m_player.transform().Position({static_cast<float>(x), 30, 0});
        m_game.RunFrames(1);
    }
    for (const auto& tile : background.allCreateSprite) {
        const Vector3 p = tile->transform().Position();
        EXPECT_LE(std::abs(p.x - 400.0f), 15.0f);
        // The camera's height of 30 is far beyond one and a half tile heights, yet a single row
        // keeps its y.
        EXPECT_EQ(p.y, 0.0f);
    }
}

// The layer is configured but CreateBackGround was not called, so the frames must run without
// tiles to move, and must not build them on their own.
TEST_F(BackGroundTest, UnbuiltBackgroundDoesNothing) {
    BackGround& background = Make({Layer(1, 1)}, false, false);
    m_player.transform().Position({50, 50, 0});
    m_game.RunFrames(3);
    EXPECT_EQ(background.gameObject().ChildCount(), 0u);
    EXPECT_TRUE(background.starPositionBackGroundLayer.empty());
}
