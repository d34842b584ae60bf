// What a stage shows says what each thing does: everything that kills wears the hazard
// stripes, and nothing harmless, nor any character, wears their colour or picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "creature/CharLook.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "support/PhysicsGame.h"
#include "tables/TableManager.h"

namespace {

constexpr const char* kHazardTexture = "Sprites/Stage/Hazard";

bool IsHazardTag(const std::string& tag) {
    return tag == "DeadZone" || tag == "Electric";
}

// The object, or one it belongs to, kills.
bool InHazard(const engine::GameObject* object) {
    for (; object != nullptr; object = object->Parent()) {
        if (IsHazardTag(object->Tag())) return true;
    }
    return false;
}

float Distance(const engine::Color& a, const engine::Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

engine::Color PixelColor(const engine::Image& image, int x, int y) {
    const std::uint32_t p = image.At(x, y);
    return {(p & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, ((p >> 16) & 0xFF) / 255.0f};
}

void Walk(const engine::GameObject& object, std::vector<const engine::GameObject*>& out) {
    out.push_back(&object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Walk(*object.Child(i), out);
}

// Every colour a renderer of the tree draws in, with the object drawing it.
struct Paint {
    const engine::GameObject* object;
    engine::Color color;
};

std::vector<Paint> Paints(const engine::GameObject& root) {
    std::vector<Paint> paints;
    for (auto* r : root.GetComponentsInChildren<engine::SpriteRenderer>(true))
        paints.push_back({&r->gameObject(), r->Color()});
    for (auto* r : root.GetComponentsInChildren<engine::MeshRenderer>(true))
        paints.push_back({&r->gameObject(), r->Color()});
    for (auto* r : root.GetComponentsInChildren<engine::LineRenderer>(true)) {
        paints.push_back({&r->gameObject(), r->StartColor()});
        paints.push_back({&r->gameObject(), r->EndColor()});
    }
    for (auto* r : root.GetComponentsInChildren<engine::TextMesh>(true))
        paints.push_back({&r->gameObject(), r->Color()});
    return paints;
}

class StageLook : public testing::Test {
  protected:
    void SetUp() override {
        TableManager::instance()->LoadDataAll();
        const auto file = engine::Resources::FullPath(std::string(kHazardTexture) + ".png");
        ASSERT_TRUE(file.has_value());
        const auto image = engine::Image::Load(*file);
        ASSERT_TRUE(image.has_value());
        // The stripes' two colours: the top left pixel is yellow, half a tile on it is black.
        m_warning = PixelColor(*image, 0, 0);
        m_band = PixelColor(*image, image->width / 2, 0);
        m_hazard = engine::RenderWorld::Get().LoadSprite(kHazardTexture).texture.id;
    }

    // Far from the warning yellow (a black ink line or a dark hub is fine: black alone is
    // no warning).
    bool LooksLikeWarning(const engine::Color& color) const {
        return color.a > 0.2f && Distance(color, m_warning) < 0.2f;
    }

    testing_support::PhysicsGame m_game{{.registerGame = true}};
    engine::Color m_warning, m_band;
    int m_hazard = -1;
};

}  // namespace

TEST_F(StageLook, TheStripesAreYellowAndBlack) {
    EXPECT_GT(m_warning.r, 0.9f);
    EXPECT_GT(m_warning.g, 0.7f);
    EXPECT_LT(m_warning.b, 0.2f);
    EXPECT_LT(m_band.r + m_band.g + m_band.b, 0.4f);
}

TEST_F(StageLook, EverythingThatKillsWearsTheStripesAndNothingElseDoes) {
    int hazards = 0;
    for (const std::string& name : m_game.Engine().Templates().Names()) {
        if (!name.starts_with("Prefabs/")) continue;
        SCOPED_TRACE(name);
        engine::GameObject* root = m_game.Engine().Instantiate(name);
        ASSERT_NE(root, nullptr);
        for (auto* mesh : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            const bool striped = mesh->Texture().texture.id == m_hazard;
            EXPECT_EQ(striped, InHazard(&mesh->gameObject())) << mesh->gameObject().Name();
        }
        for (auto* sprite : root->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
            // A killing thing's own surface is its stripes; a sprite may only add detail.
            if (IsHazardTag(sprite->gameObject().Tag())) {
                ADD_FAILURE() << sprite->gameObject().Name() << " draws a sprite, not stripes";
            }
        }
        std::vector<const engine::GameObject*> objects;
        Walk(*root, objects);
        for (const engine::GameObject* object : objects) {
            const engine::GameObject& o = *object;
            if (!IsHazardTag(o.Tag()) || (o.Parent() != nullptr && InHazard(o.Parent()))) continue;
            ++hazards;
            const auto* mesh = o.GetComponent<engine::MeshRenderer>();
            EXPECT_TRUE(mesh != nullptr && mesh->Texture().texture.id == m_hazard) << o.Name();
        }
        for (const Paint& paint : Paints(*root)) {
            if (InHazard(paint.object)) continue;
            EXPECT_FALSE(LooksLikeWarning(paint.color)) << paint.object->Name();
        }
        engine::Destroy(root);
    }
    EXPECT_GT(hazards, 50);  // the pits, spikes, saws, rails, rocks and gears of every theme
}

TEST_F(StageLook, NoCreatureWearsTheWarningColour) {
    for (const auto& pChar : TableManager::instance()->GetTbChars()) {
        SCOPED_TRACE(pChar->szImage);
        const CharLook look = CharLook::Of(pChar->szImage);
        for (const engine::Color& c : {look.body, look.belly, look.markColor})
            EXPECT_FALSE(LooksLikeWarning(c));
        engine::GameObject* root =
            m_game.Engine().Instantiate("Tekko_" + std::to_string(pChar->nId));
        ASSERT_NE(root, nullptr);
        for (const Paint& paint : Paints(*root)) {
            EXPECT_FALSE(LooksLikeWarning(paint.color)) << paint.object->Name();
        }
    }
}
