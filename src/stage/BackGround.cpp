/*
 * Builds a scrolling background from a few tiles per layer and keeps them around the player. Each
 * layer is a chain of objects: the parallax object follows the player by a factor, the move object
 * below it drifts with time, and the tiles below that wrap. CreateBackGround has to run before
 * Start, which records where the layers begin; LateUpdate works from those positions.
 */
#include "stage/BackGround.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// Ordered from the bottom up, matching the row number that Init turns into a height.
constexpr const char* kRowNames[3] = {"Bottom Horizontal Parent", "Middle Horizontal Parent",
                                      "Top Horizontal Parent"};
}

void BackGround::CreateBackGround() {
    // A second call would double the tiles; DeleteBackGround clears the flag so that the
    // background can be built anew.
    if (haveBackGround) return;
    for (std::size_t i = 0; i < paramBackGround.size(); ++i) {
        const int layer = static_cast<int>(i);
        engine::GameObject& parallax =
            engine::NewObject("Parallax BackGround Layer_" + std::to_string(i), &gameObject());
        parallaxBackgroundLayer.emplace_back(&parallax);
        engine::GameObject& move =
            engine::NewObject("Move BackGround Layer_" + std::to_string(i), &parallax);
        moveBackGroundLayer.emplace_back(&move);
        if (!nineImage) {
            for (int j = 0; j < 3; ++j) Init(move, layer, j, 0);
            continue;
        }
        for (int r = 0; r < 3; ++r) {
            engine::GameObject& row = engine::NewObject(kRowNames[r], &move);
            for (int j = 0; j < 3; ++j) Init(row, layer, j, r);
        }
    }
    haveBackGround = true;
}

void BackGround::Init(engine::GameObject& parent, int nLayer, int nColumn, int nRow) {
    const BackGroundLayer& layer = paramBackGround[nLayer];
    engine::GameObject& tile = engine::NewObject("BackGroundCount", &parent);
    auto* renderer = tile.AddComponent<engine::SpriteRenderer>();
    renderer->Sprite(layer.mySprite);
    renderer->Size(layer.size);
    renderer->Color(layer.color);
    renderer->SortingLayerName(layer.layerName);
    renderer->SortingOrder(layer.orderInLayer);
    allCreateSprite.emplace_back(&tile);
    // Stored in the same order as allCreateSprite, because LateUpdate pairs a tile with its size
    // by index.
    const engine::Vector2 size = renderer->Size();
    bounds.push_back(size);
    ++countBounds;
    // Centres the tiles on the origin. With a size of 40 by 20 the columns lie at x = -40, 0 and
    // 40; the rows of a nine-tile layer lie at y = -20, 0 and 20, and a single row at 0.
    const float x = static_cast<float>(nColumn - 1) * size.x;
    const float y = static_cast<float>(nRow) * size.y - (nineImage ? size.y : 0.0f);
    tile.transform().Position({x, y, 0.0f});
}

void BackGround::DeleteBackGround() {
    for (const auto& parallax : parallaxBackgroundLayer) {
        if (parallax) engine::Destroy(parallax.Get());
    }
    parallaxBackgroundLayer.clear();
    moveBackGroundLayer.clear();
    allCreateSprite.clear();
    bounds.clear();
    countBounds = 0;
    haveBackGround = false;
}

void BackGround::Start() {
    if (!haveBackGround) return;
    for (const auto& parallax : parallaxBackgroundLayer) {
        // A vanished layer still adds an entry, so the indexes keep matching the other lists.
        const engine::Vector3 p = parallax ? parallax->transform().Position() : engine::Vector3();
        starPositionBackGroundLayer.push_back({p.x, p.y});
    }
}

// With a width of 40 and the player at x = 100, a tile at 30 is below the limit of 40 and moves to
// 150, while one exactly at 40 stays. A call shifts by at most three tiles per axis.
engine::Vector3 BackGround::Wrap(const engine::Vector3& tile, const engine::Vector2& size,
                                 const engine::Vector2& player, bool bNineImage) {
    float x = tile.x;
    float y = tile.y;
    if (x < player.x - 1.5f * size.x) {
        x += 3.0f * size.x;
    } else if (x > player.x + 1.5f * size.x) {
        x -= 3.0f * size.x;
    }
    if (bNineImage) {
        if (y < player.y - 1.5f * size.y) {
            y += 3.0f * size.y;
        } else if (y > player.y + 1.5f * size.y) {
            y -= 3.0f * size.y;
        }
    }
    return {x, y, 0.0f};
}

void BackGround::LateUpdate() {
    if (!haveBackGround || !player) return;
    const engine::Vector3 p = player->transform().Position();
    const float dt = gameObject().GetEngine().TimeNow().deltaTime;
    // The shortest list sets the limit, so no index runs past a list of another length.
    const std::size_t layers =
        std::min({paramBackGround.size(), parallaxBackgroundLayer.size(),
                  moveBackGroundLayer.size(), starPositionBackGroundLayer.size()});
    for (std::size_t i = 0; i < layers; ++i) {
        const BackGroundLayer& layer = paramBackGround[i];
        if (engine::GameObject* parallax = parallaxBackgroundLayer[i].Get()) {
            const engine::Vector2& start = starPositionBackGroundLayer[i];
            // Computed from the start position each frame, so no error builds up. A factor of 1
            // keeps pace with the player, 0 stays in place.
            parallax->transform().Position(
                {start.x + p.x * layer.parallaxSpeedX, start.y + p.y * layer.parallaxSpeedY, 0.0f});
        }
        if (engine::GameObject* move = moveBackGroundLayer[i].Get()) {
            // Read after the parallax step, so the drift adds to the position that step has
            // already shifted.
            const engine::Vector3 m = move->transform().Position();
            move->transform().Position(
                {m.x + dt * layer.backGroundSpeedX, m.y + dt * layer.backGroundSpeedY, 0.0f});
        }
    }
    // Wrapping comes last, because both steps above move the tiles along with their parents.
    for (std::size_t k = 0; k < allCreateSprite.size() && k < bounds.size(); ++k) {
        engine::GameObject* tile = allCreateSprite[k].Get();
        if (tile == nullptr) continue;
        const engine::Vector3 at = tile->transform().Position();
        const engine::Vector3 wrapped = Wrap(at, bounds[k], {p.x, p.y}, nineImage);
        // Set only when it wraps: setting it where it is would only round its local place.
        if (wrapped != at) tile->transform().Position(wrapped);
    }
}
