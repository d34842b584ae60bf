// The named sorting layers, back to front.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
  public:
    // Back to front; unknown names sort with "Default".
    static void Define(std::vector<std::string> backToFront);
    static int Index(std::string_view name);

  private:
    static std::vector<std::string>& Names();
};

}  // namespace engine
