// The leaderboards tekko-server keeps: each board's id, which way its values rank and the
// values it takes. Read at start from a JSON file whose array has the shape GET
// /services/boards answers: [{"id", "higherIsBetter", "min", "max"}, ...].
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct Board {
    std::string id;
    bool higherIsBetter = false;
    std::int64_t min = 0;
    std::int64_t max = 0;
};

class BoardList {
  public:
    // Values every store keeps exactly: Redis ranks by doubles, exact up to 2^53.
    static constexpr std::int64_t kValueLimit = std::int64_t{1} << 53;

    // Nothing, with error set, when the array is not a list of boards: an entry without its
    // fields, an id that is not 1 to 64 of [A-Za-z0-9_] or that comes twice, min above max,
    // or a value beyond kValueLimit either way.
    static std::optional<BoardList> FromJson(const nlohmann::json& boards, std::string& error);
    static std::optional<BoardList> Load(const std::string& path, std::string& error);

    const Board* Find(const std::string& id) const;
    const std::vector<Board>& All() const { return m_boards; }
    nlohmann::json ToJson() const;

  private:
    std::vector<Board> m_boards;
};

}  // namespace server
