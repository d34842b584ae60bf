#include "engine/physics/LayerMask.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

namespace engine {

// Layers 8 and 10 give 256 + 1024 = 1280. The shift is unsigned so that layer 31 works too; no
// names give an empty mask.
int LayerMask::MaskOf(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (const std::string_view name : names) {
        const int layer = Layers::NameToLayer(name);
        if (layer < 0) {
            Log::Error("# unknown layer : {}", name);
            continue;
        }
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
