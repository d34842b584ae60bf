// The localised short texts of the game (captions, prompts, errors), read once from the
// string table "Table/tb_gamestring" in the current language, English where a text is
// missing.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "app/SceneSingleton.h"
#include "app/eString.h"

class GameString : public SceneSingleton<GameString> {
  public:
    static constexpr const char* TABLE_PATH = "Table/tb_gamestring";

    void Start() override;

    // The entry's text (loading the table first if needed); empty when the table or the id is
    // missing.
    const std::string& GetString(eString eIndex);

    // Reads the table unless it was read already. False while the table cannot be found, so
    // that a later call tries again.
    bool LoadTable();
    // Adds the entries of one table text; rows that cannot be read are logged and skipped, a
    // document that breaks off keeps the rows before the break. False when anything was
    // skipped.
    bool ParseXml(std::string_view text);

    bool IsInitialized() const { return bInitialized; }

    // "\n" written as backslash and n in the table becomes a line break.
    static std::string DecodeLineBreaks(std::string_view text);

  private:
    std::unordered_map<int, std::string> _mapTbGameString;
    bool bInitialized = false;
};
