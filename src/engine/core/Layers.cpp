/*
 * Keeps one program-wide table of layer names, filled on first use and shared by lookups and
 * renames.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match one, at first layer
    // 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        // If two layers share a name, the lower number wins.
        if (names[i] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    // An in-range result refers into the table, so a later rename shows through it.
    return layer >= 0 && layer < kCount ? Names()[layer] : none;
}

void Layers::Name(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

}  // namespace engine
