// The running engine's preferences: one store file in the device's persistent data folder,
// opened on first use, which claims the folder for this process. A damaged file is set
// aside and replaced by a fresh store holding what could still be read of it; when no file
// can be used at all (or another running game has the folder), the values of this run are
// kept in memory only. Reads of an absent key, or of a key holding another type, answer
// the default.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

class PlayerPrefs {
  public:
    static constexpr std::string_view kFileName = "prefs.sqlite";

    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    // Values that belong together, in one statement (see PrefsStore::SetTogether).
    static bool SetTogether(std::span<const PrefsWrite> writes);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    // The file of the running engine's store ("" while no engine runs).
    static std::string FilePath();
    // The store of the running engine, opened if needed; null while no engine runs.
    static PrefsStore* Store();
    // Closes the store; the next use opens it again.
    static void Close();
    // Whether every commit is flushed to the disk (see PrefsOpenOptions); off by default,
    // taking effect when the store is next opened.
    static void SyncEveryCommit(bool bSync);
    // Whether the store lives in memory only, a fresh one each time it is opened, whatever
    // the data folder; off by default, taking effect when the store is next opened. Copies
    // of a run made by fork each keep their own preferences this way, where one file would
    // let every copy see what the others wrote.
    static void MemoryOnly(bool bMemory);
    // Which rows read back from a damaged store its replacement keeps (all, by default);
    // taking effect when the store is next opened.
    static void SalvageFilter(PrefsSalvageFilter filter);

    // Writes made through PlayerPrefs while it is open land together or not at all.
    class Batch {
      public:
        Batch() : m_batch(Store()) {}
        bool Commit() { return m_batch.Commit(); }

      private:
        PrefsStore::Batch m_batch;
    };
};

}  // namespace engine
