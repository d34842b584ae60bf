/*
 * Plays three pictures through a sprite animation for twenty frames, once looping and once not,
 * and records the picture index after each frame. It also checks that the sprite really shows the
 * picture the index names, and that only the looping animation is still playing at the end.
 */
#include "engine/ui/UISpriteAnimation.h"

#include <gtest/gtest.h>

#include "engine/render/RenderWorld.h"
#include "engine/ui/UISprite.h"
#include "support/HeadlessGame.h"

TEST(UISpriteAnimation, ShowsEachPictureForItsShareOfASecondThenLoopsOrStops) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        testing_support::HeadlessGame game;
        engine::GameObject& o = engine::NewObject("Spinner");
        auto* sprite = o.AddComponent<engine::UISprite>();
        auto* animation = o.AddComponent<engine::UISpriteAnimation>();
        engine::RenderWorld& world = engine::RenderWorld::Get();
        const std::vector<engine::Sprite> frames = {world.Shape(engine::ShapeKind::Box),
                                                    world.Shape(engine::ShapeKind::Circle),
                                                    world.Shape(engine::ShapeKind::Diamond)};
        animation->Frames(frames);
        animation->FramesPerSecond(10.0f);  // five headless frames a picture
        animation->Loop(loop);

        std::vector<int> shown;
        for (int i = 0; i < 20; ++i) {
            game.RunFrames(1);
            shown.push_back(animation->FrameIndex());
            EXPECT_EQ(sprite->Sprite().texture.id, frames[animation->FrameIndex()].texture.id);
        }
        // The first picture is recorded only four times because the index is read after the frame
        // has run: the fifth frame reaches 0.1 s and already shows picture 1. Later pictures get
        // their full five, and frame 15 either wraps to 0 or stays on 2.
        const std::vector<int> expected =
            loop ? std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 1}
                 : std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(animation->IsPlaying(), loop);
    }
}
