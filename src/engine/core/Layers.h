// Names of the 32 object layers.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Layers {
  public:
    static constexpr int kCount = 32;
    // The layer of that name, or -1.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // Gives a layer a name; the engine's own are "Default" 0, "TransparentFX" 1,
    // "Ignore Raycast" 2, "Water" 4 and "UI" 5.
    static void Name(int layer, std::string name);
};

}  // namespace engine
