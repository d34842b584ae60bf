// Sets of object layers as bit masks, for ray casts and the collision matrix.
#pragma once

#include <initializer_list>
#include <string_view>

namespace engine {

class LayerMask {
  public:
    static constexpr int kEverything = ~0;

    // The mask of the named layers; an unknown name is logged and left out.
    template <class... Names>
    static int GetMask(const Names&... names) {
        return MaskOf({std::string_view(names)...});
    }
    static int MaskOf(std::initializer_list<std::string_view> names);
    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    }
};

}  // namespace engine
