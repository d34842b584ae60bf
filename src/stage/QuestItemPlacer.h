// Hands a stage's quest points out to pickups, one pickup a point in the order given, each
// made a child of its point at the point's place. Once the points are used up nothing more
// is placed. It lives within the frame its points were found in.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

class QuestItemPlacer {
  public:
    explicit QuestItemPlacer(std::vector<engine::GameObject*> points)
        : m_points(std::move(points)) {}

    // Puts an instance of the template on the next point; whether points remain after it.
    // A template the game lacks places nothing and keeps its point for the next one.
    bool AddItem(const std::string& templateName);

  private:
    std::vector<engine::GameObject*> m_points;
    std::size_t m_nNext = 0;
};
