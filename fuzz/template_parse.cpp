// libFuzzer target for the template reader. The input is the text of a file under Prefabs:
// it is read as the game reads one and, when it reads, built into an object tree with every
// component type of the game registered (the shipped templates loaded beside it, for those
// it names), then run for a frame of play with physics. Whatever the text, that must end
// without a crash, a hang or a leak. Built and run by scripts/fuzz.sh.
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/XmlTemplate.h"
#include "engine/physics/PhysicsSystem.h"

namespace {

constexpr const char* kScene = "Fuzz";

struct Game {
    engine::LogCapture quiet;
    engine::Engine engine;
    engine::PhysicsSystem physics{engine};

    Game() {
        engine::Resources::Root(TEKKO_RESOURCE_DIR);
        RegisterGameContent(engine);
        engine.RegisterScene(kScene, [](engine::Scene&) {});
        engine.LoadSceneNow(kScene);
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game& game = TheGame();
    game.quiet.Clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::shared_ptr<const engine::XmlTemplate> tree =
        engine::XmlTemplate::Parse(text, "Prefabs/Fuzz.xml", game.engine.Components());
    if (!tree) return 0;
    tree->Build(engine::NewObject("Fuzz"));
    game.engine.RunFrames(1);
    // A fresh scene for the next input: whatever this one built, spawned or left behind goes.
    game.engine.LoadSceneNow(kScene);
    return 0;
}
