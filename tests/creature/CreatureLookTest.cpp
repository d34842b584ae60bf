// The creature reads on every stage: drawn in its character's colours, tall enough on the
// reference screen, and ringed by an outline that stands out from every theme's ground, water
// and sky; its rope is a solid line of a few pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "creature/CharLook.h"
#include "creature/Tekko.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/ThemePalette.h"
#include "support/PhysicsGame.h"
#include "tables/TableManager.h"
#include "ui/game/PlayStageView.h"

namespace {

// Reference-screen pixels a world unit in a stage's view.
constexpr float kPixelsPerUnit = 720.0f / (2.0f * kGameViewHalfHeight);

float Luminance(const engine::Color& c) {
    const auto linear = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(const engine::Color& a, const engine::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// What a theme's stages show behind the creature: the palette (sky, horizon, hills, ground
// and rim; under the sea the background seen through the water's tint) and every surface its
// blocks draw.
std::vector<engine::Color> Backdrop(testing_support::PhysicsGame& game, int nThema) {
    const ThemePalette& p = ThemePalette::Of(nThema);
    std::vector<engine::Color> colors = {p.sky, p.skyHorizon, p.hills, p.ground, p.groundRim};
    if (nThema == 4) {
        for (const engine::Color& behind : {p.sky, p.skyHorizon, p.hills}) {
            colors.push_back(
                engine::Color::Lerp(behind, kUnderWaterTint.WithAlpha(1.0f), kUnderWaterTint.a));
        }
    }
    const int nBlocks = std::min(nThema, 4);  // the snowfield plays the meadow's blocks
    for (const std::string& name : game.Engine().Templates().Names()) {
        if (!name.starts_with("Prefabs/Block/Block_" + std::to_string(nBlocks))) continue;
        engine::GameObject* block = game.Engine().Instantiate(name);
        for (auto* mesh : block->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            if (mesh->gameObject().Name().starts_with("Ground") ||
                mesh->gameObject().Name().starts_with("Ceiling")) {
                colors.push_back(mesh->Color());
            }
        }
        engine::Destroy(block);
    }
    return colors;
}

}  // namespace

TEST(CreatureLook, TheOutlineStandsOutFromEveryThemesGroundWaterAndSky) {
    testing_support::PhysicsGame game({.registerGame = true});
    EXPECT_GE(Contrast(CharLook::kInk, CharLook::kHalo), 3.0f);
    for (int nThema = 1; nThema <= 5; ++nThema) {
        SCOPED_TRACE(nThema);
        for (const engine::Color& behind : Backdrop(game, nThema)) {
            const float best =
                std::max(Contrast(CharLook::kInk, behind), Contrast(CharLook::kHalo, behind));
            EXPECT_GE(best, 3.0f) << behind.R8() + 0 << " " << behind.G8() + 0 << " "
                                  << behind.B8() + 0;
        }
    }
}

TEST(CreatureLook, EveryCharacterIsDrawnInItsColoursTallAndRinged) {
    testing_support::PhysicsGame game({.registerGame = true});
    TableManager::instance()->LoadDataAll();
    for (const auto& pChar : TableManager::instance()->GetTbChars()) {
        SCOPED_TRACE(pChar->szImage);
        engine::GameObject* root = game.Engine().Instantiate("Tekko_" + std::to_string(pChar->nId));
        ASSERT_NE(root, nullptr);
        const CharLook look = CharLook::Of(pChar->szImage);
        EXPECT_EQ(root->Find("Look")->GetComponent<engine::SpriteRenderer>()->Color(), look.body);
        EXPECT_EQ(root->Find("Head")->GetComponent<engine::SpriteRenderer>()->Color(), look.body);

        float top = -1e9f, bottom = 1e9f;
        int inks = 0, halos = 0;
        for (auto* sprite : root->GetComponentsInChildren<engine::SpriteRenderer>()) {
            const engine::GameObject& o = sprite->gameObject();
            const engine::Vector2 size = sprite->Size();
            const float r = o.transform().Rotation() * engine::math::kDeg2Rad;
            const float half =
                0.5f * (std::fabs(std::sin(r)) * size.x + std::fabs(std::cos(r)) * size.y);
            top = std::max(top, o.transform().Position().y + half);
            bottom = std::min(bottom, o.transform().Position().y - half);
            if (o.Name() == "Ink" || o.Name() == "Halo") {
                const auto* fill = o.Parent()->GetComponent<engine::SpriteRenderer>();
                ASSERT_NE(fill, nullptr);
                EXPECT_GT(size.x, fill->Size().x);
                EXPECT_LT(sprite->SortingOrder(), fill->SortingOrder());
                const bool ink = o.Name() == "Ink";
                EXPECT_EQ(sprite->Color(), ink ? CharLook::kInk : CharLook::kHalo);
                ++(ink ? inks : halos);
            }
        }
        EXPECT_GE((top - bottom) * kPixelsPerUnit, 40.0f);
        // Torso, head, two arms, two hands and two legs.
        EXPECT_EQ(inks, 8);
        EXPECT_EQ(halos, 8);
    }
}

TEST(CreatureLook, TheRopeIsASolidLineOfThreePixelsOrMore) {
    testing_support::PhysicsGame game({.registerGame = true});
    TableManager::instance()->LoadDataAll();
    Tekko* tekko = game.Engine().Instantiate("Tekko_1")->GetComponent<Tekko>();
    const engine::LineRenderer* rope = tekko->m_Rope.lineRope.Get();
    EXPECT_GE(rope->StartWidth() * kPixelsPerUnit, 3.0f);
    EXPECT_GE(rope->EndWidth() * kPixelsPerUnit, 3.0f);
    EXPECT_EQ(rope->StartColor().a, 1.0f);
    // The mark where it holds is a ring of a dozen pixels across.
    engine::GameObject* mark = game.Engine().Instantiate("GrapMark");
    EXPECT_GE(mark->GetComponent<engine::SpriteRenderer>()->Size().x * kPixelsPerUnit, 12.0f);
}
