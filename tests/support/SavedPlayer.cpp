/*
 * Write and Read each put up an engine on the given folder for the length of the call and reach
 * the stored values through PrefsManager. Those calls name no folder, so the FolderEngine has to
 * be alive around them.
 */
#include "support/SavedPlayer.h"

#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "modes/GameSettings.h"

namespace testing_support {

namespace {

// An engine whose data folder is the given one; its store is closed with it, which hands
// the folder's claim back.
class FolderEngine {
  public:
    explicit FolderEngine(const std::string& folder) : m_engine(Settings(folder)) {}
    // The body runs before m_engine is destroyed, so the store closes while its engine still
    // exists.
    ~FolderEngine() { engine::PlayerPrefs::Close(); }
    FolderEngine(const FolderEngine&) = delete;
    FolderEngine& operator=(const FolderEngine&) = delete;

  private:
    // Static because it runs in the initializer list, before m_engine exists.
    static engine::EngineSettings Settings(const std::string& folder) {
        engine::EngineSettings settings;
        settings.device.persistentDataPath = folder;
        return settings;
    }

    engine::Engine m_engine;
};

}  // namespace

void SavedPlayer::Write(const std::string& folder, int nLevel, int nGold) {
    const FolderEngine engine(folder);
    PrefsManager::DB_LEVEL(nLevel);
    PrefsManager::DB_GOLD(nGold);
}

SavedPlayer SavedPlayer::Read(const std::string& folder, int nGrade) {
    const FolderEngine engine(folder);
    SavedPlayer saved;
    saved.nLevel = PrefsManager::DB_LEVEL();
    saved.nGold = PrefsManager::DB_GOLD();
    // SplitRecord takes the single stored record apart into the three counts.
    GameSettings::SplitRecord(PrefsManager::GetMultiRecord(nGrade, 2), saved.nRaces, saved.nWins,
                              saved.nDraws);
    return saved;
}

}  // namespace testing_support
