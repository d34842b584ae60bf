/*
 * Turns a JSON array of boards into a checked list, looks boards up by id and writes the list back
 * as JSON. Load parses the file and hands it to FromJson, which checks the entries in order and
 * gives up at the first bad one, so a caller gets a complete list or nothing. ToJson writes the
 * four fields FromJson requires, so its output can be read in again.
 */
#include "server/BoardList.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace server {

namespace {

using nlohmann::json;

// Admits no slash, so an id fits in one segment of a URL path.
bool IsBoardId(const std::string& id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// The parser stores non-negative integers as unsigned and negative ones as signed. The unsigned
// branch compares before any conversion: 18446744073709551615 read as signed would be -1 and pass.
// A number written with a fraction, such as 5.0, is refused.
bool IsValue(const json& value) {
    if (!value.is_number_integer()) return false;
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= BoardList::kValueLimit;
    const std::int64_t n = value.get<std::int64_t>();
    return n >= -BoardList::kValueLimit && n <= BoardList::kValueLimit;
}

}  // namespace

std::optional<BoardList> BoardList::FromJson(const json& boards, std::string& error) {
    if (!boards.is_array()) {
        error = "the board list is not a JSON array";
        return std::nullopt;
    }
    BoardList list;
    std::set<std::string> ids;
    for (const json& entry : boards) {
        // Earlier entries were accepted, or the function would have returned, so n is this entry's
        // index; a bad third entry has n = 2 and is reported as board 3.
        const std::size_t n = list.m_boards.size();
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() ||
            !entry.contains("higherIsBetter") || !entry["higherIsBetter"].is_boolean() ||
            !entry.contains("min") || !IsValue(entry["min"]) || !entry.contains("max") ||
            !IsValue(entry["max"])) {
            error = fmt::format(
                "board {} needs a string id, a boolean higherIsBetter and whole "
                "numbers min and max within 2^53",
                n + 1);
            return std::nullopt;
        }
        Board board{entry["id"].get<std::string>(), entry["higherIsBetter"].get<bool>(),
                    entry["min"].get<std::int64_t>(), entry["max"].get<std::int64_t>()};
        if (!IsBoardId(board.id)) {
            error = fmt::format("board {}: the id is 1 to 64 of A-Z, a-z, 0-9 and _", n + 1);
            return std::nullopt;
        }
        if (!ids.insert(board.id).second) {
            error = fmt::format("board {} is listed twice", board.id);
            return std::nullopt;
        }
        if (board.min > board.max) {
            error = fmt::format("board {}: min is above max", board.id);
            return std::nullopt;
        }
        list.m_boards.push_back(std::move(board));
    }
    return list;
}

std::optional<BoardList> BoardList::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = fmt::format("cannot read {}", path);
        return std::nullopt;
    }
    // With exceptions off, bad JSON comes back as a discarded value, as does an empty file.
    const json boards = json::parse(in, nullptr, false);
    if (boards.is_discarded()) {
        error = fmt::format("{} is not JSON", path);
        return std::nullopt;
    }
    auto list = FromJson(boards, error);
    if (!list) error = path + ": " + error;
    return list;
}

// Ids are unique, so the first match is the one. The pointer leads into m_boards and must not
// outlive the list.
const Board* BoardList::Find(const std::string& id) const {
    const auto it = std::find_if(m_boards.begin(), m_boards.end(),
                                 [&](const Board& board) { return board.id == id; });
    return it != m_boards.end() ? &*it : nullptr;
}

json BoardList::ToJson() const {
    json boards = json::array();
    for (const Board& board : m_boards) {
        boards.push_back({{"id", board.id},
                          {"higherIsBetter", board.higherIsBetter},
                          {"min", board.min},
                          {"max", board.max}});
    }
    return boards;
}

}  // namespace server
