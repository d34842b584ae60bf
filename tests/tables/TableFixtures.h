// Helpers for tests that read data tables from tests/fixtures/tables.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "tables/TableManager.h"

namespace table_fixtures {

inline std::string FixtureDir(const std::string& name) {
    return std::string(TEKKO_TEST_FIXTURES) + "/tables/" + name;
}

// Points the resource root at a fixture folder while alive; create it after the game.
class FixtureRoot {
  public:
    explicit FixtureRoot(const std::string& name) : m_previous(engine::Resources::Root()) {
        engine::Resources::Root(FixtureDir(name));
    }
    ~FixtureRoot() { engine::Resources::Root(m_previous); }
    FixtureRoot(const FixtureRoot&) = delete;
    FixtureRoot& operator=(const FixtureRoot&) = delete;

  private:
    std::string m_previous;
};

// The keys of one table, in table order (characters: cheapest first).
inline std::vector<int> Keys(const TableManager& tables, TableManager::eType_Xml xml_type) {
    std::vector<int> keys;
    auto add = [&](const auto& records, auto key) {
        for (const auto& record : records) keys.push_back(key(*record));
    };
    using X = TableManager::eType_Xml;
    switch (xml_type) {
        case X::eChar:  // cheapest first; equal prices keep table order
            add(tables.GetTbChars(), [](const tbChar& c) { return c.nId; });
            break;
        case X::eStage:
            add(tables.GetTbStages(), [](const tbStage& s) { return s.nLevel; });
            break;
        case X::eBlock:
            add(tables.GetTbBlocks(), [](const tbBlock& b) { return b.nId; });
            break;
        case X::eBlockChain:
            add(tables.GetTbBlockChains(), [](const tbBlockChain& c) { return c.nId; });
            break;
        case X::eQuestType:
            add(tables.GetTbQuestTypes(),
                [](const tbQuestType& t) { return static_cast<int>(t.eType); });
            break;
        case X::eQuest:
            add(tables.GetTbQuests(), [](const tbQuest& q) { return q.nStep; });
            break;
    }
    return keys;
}

}  // namespace table_fixtures
