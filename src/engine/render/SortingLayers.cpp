/*
 * Keeps one program-wide list of layer names, whose positions serve as back-to-front sort keys.
 */
#include "engine/render/SortingLayers.h"

namespace engine {

std::vector<std::string>& SortingLayers::Names() {
    static std::vector<std::string> names = {"Default"};
    return names;
}

void SortingLayers::Define(std::vector<std::string> backToFront) {
    Names() = std::move(backToFront);
}

int SortingLayers::Index(std::string_view name) {
    const auto& names = Names();
    // With {"Back", "Default", "Front"} an unknown name gives 1; without "Default" in the list it
    // gives 0.
    int fallback = 0;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        if (names[i] == name) return i;
        if (names[i] == "Default") fallback = i;
    }
    return fallback;
}

}  // namespace engine
