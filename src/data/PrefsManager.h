// The only gateway to the game's persisted values. Protected keys carry two companions, a
// digest of the value mixed with built-in texts and the index of the salt used, so that a
// value edited outside the game reads as the caller's default. Everything here except the
// hidden-for-today list is static and works as soon as the engine runs.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/SceneSingleton.h"
#include "engine/prefs/PrefsStore.h"

class PrefsManager : public SceneSingleton<PrefsManager> {
  public:
    static constexpr int MAX_SAVE_TIME = 19;

    // Protected keys.
    static constexpr std::string_view KEY_DB_nINSTALL_APK_VERSION = "DB_INSTALL_APK_VERSION";
    static constexpr std::string_view KEY_DB_nAPK_VERSION_LEVEL = "DB_APK_VERSION_LEVEL";
    static constexpr std::string_view KEY_DB_nAPK_VERSION_QUEST = "DB_APK_VERSION_QUEST";
    static constexpr std::string_view KEY_DB_nCHAR_MASK = "DB_CHAR_MASK";
    static constexpr std::string_view KEY_DB_nGOLD = "DB_GOLD";
    static constexpr std::string_view KEY_DB_nLEVEL = "DB_LEVEL";
    static constexpr std::string_view KEY_DB_nLEVEL_SCORE_ = "DB_USER_LEVEL_SCORE_";
    static constexpr std::string_view KEY_DB_nLEVEL_STAR_ = "DB_USER_LEVEL_STAR_";
    static constexpr std::string_view KEY_DB_fLEVEL_SPEED_ = "DB_USER_LEVEL_SPEED_";
    static constexpr std::string_view KEY_DB_nMulti_RECORD_ = "DB_MULTI_RECORD_";
    static constexpr std::string_view KEY_DB_nWEEKLY_WEEK = "DB_WEEKLY_WEEK";
    static constexpr std::string_view KEY_DB_nWEEKLY_GOLD = "DB_WEEKLY_GOLD";
    static constexpr std::string_view KEY_DB_QUEST_STEP = "DB_QUEST_STEP";
    static constexpr std::string_view KEY_DB_QUEST_STEP_COUNT = "DB_QUEST_STEP_COUNT";
    static constexpr std::string_view KEY_DB_sQUEST_INVEN = "DB_QUEST_INVEN";
    static constexpr std::string_view KEY_DB_nQUEST_SUCCESS_COUNT = "DB_QUEST_SUCCESS_COUNT";
    static constexpr std::string_view KEY_DB_sQUEST_ALPHABET = "DB_QUEST_ALPHABET";

    // Plain keys.
    static constexpr std::string_view KEY_CLIENT_LEVEL_START_VERSION = "CLIENT_LEVEL_START_VERSION";
    static constexpr std::string_view KEY_CLIENT_USER_NAME = "CLIENT_USER_NAME";
    static constexpr std::string_view KEY_CLIENT_EQUIP_CHAR = "CLIENT_EQUIP_CHAR";
    static constexpr std::string_view KEY_CLIENT_LAST_LEVEL_STAGE = "CLIENT_LAST_LEVEL_STAGE";
    static constexpr std::string_view KEY_CLIENT_LAST_MULTI_GRADE = "CLIENT_LAST_MULTI_GRADE";
    static constexpr std::string_view KEY_CLIENT_nTICKET_COUNT = "DB_TICKET_COUNT";
    static constexpr std::string_view KEY_CLIENT_sTICKET_LAST_TIME = "DB_TICKET_LAST_TIME";
    static constexpr std::string_view KEY_CLIENT_CONFIRM_REVIEW = "CLIENT_CONFIRM_REVIEW";
    static constexpr std::string_view KEY_CLIENT_MUTE_BGM = "CLIENT_MUTE_BGM";
    static constexpr std::string_view KEY_CLIENT_MUTE_SOUND = "CLIENT_MUTE_SOUND";
    static constexpr std::string_view KEY_CLIENT_SHAKE_OFF = "CLIENT_SHAKE_OFF";
    static constexpr std::string_view KEY_CLIENT_AIM_LINE = "CLIENT_AIM_LINE";
    static constexpr std::string_view KEY_CLIENT_MULTI_USE_HP_ITEM = "CLIENT_MULTI_USE_HP_ITEM";
    static constexpr std::string_view KEY_CLIENT_FULLPAGE_AD = "CLIENT_FULLPAGE_AD";
    static constexpr std::string_view KEY_CLIENT_LAST_LOGIN_DAY = "CLIENT_LAST_LOGIN_DAY";
    static constexpr std::string_view KEY_CLIENT_LEVEL_TOTAL = "CLIENT_LEVEL_TOTAL";
    static constexpr std::string_view KEY_CLIENT_LEVEL_SUCCESS = "CLIENT_LEVEL_SUCCESS";
    static constexpr std::string_view KEY_CLIENT_ADMIN_LOG = "CLIENT_ADMIN_LOG";
    static constexpr std::string_view KEY_ADMIN_BLOCK_TIME_ = "ADMIN_BLOCK_TIME_";
    static constexpr std::string_view KEY_ADMIN_BLOCK_INDEX_ = "ADMIN_BLOCK_INDEX_";
    static constexpr std::string_view KEY_BANNER_TODAY_HIDE = "BannerTodayHide";

    static constexpr std::string_view DEFAULT_TICKET_LAST_TIME = "04/01/2018 10:08:11 AM";

    // Protected wrappers. A write stores the value and its companions in one commit and
    // answers false when nothing was stored; a read answers the default when the value is
    // absent or fails its check.
    static bool EncyptSetInt(std::string_view key, int nValue);
    static bool EncyptSetFloat(std::string_view key, float fValue);
    static bool EncyptSetString(std::string_view key, std::string_view strValue);
    static int EncyptGetInt(std::string_view key, int nDefault = 0);
    static float EncyptGetFloat(std::string_view key, float fDefault = 0.0f);
    static std::string EncyptGetString(std::string_view key, std::string_view strDefault = {});
    static bool EncyptHasKey(std::string_view key);
    static void EncyptDeleteKey(std::string_view key);
    static std::string Md5(std::string_view text);
    static bool CheckEncryption(std::string_view key, std::string_view type,
                                std::string_view value);
    // Whether stored is the digest of value written with salt nSalt.
    static bool DigestHolds(std::string_view type, int nSalt, std::string_view stored,
                            std::string_view value);
    // Of the rows read back from a damaged store, those the game can still trust: plain
    // values, and protected values that pass their check, with their companions. A protected
    // value failing its check would read as its default anyway; it is left out so that the
    // log names it.
    static std::vector<engine::PrefsEntry> KeepVerified(std::vector<engine::PrefsEntry> rows);
    // The text a float's digest covers: floor(value x 1000) in the short single-precision
    // form (up to seven digits as a whole number, "1.234568E+07" beyond).
    static std::string FloatValueText(float fValue);
    static void DataAllClear();

    // Protected properties.
    static int INSTALL_APK_VERSION() { return EncyptGetInt(KEY_DB_nINSTALL_APK_VERSION, 0); }
    static void INSTALL_APK_VERSION(int n) { EncyptSetInt(KEY_DB_nINSTALL_APK_VERSION, n); }
    static int APK_VERSION_LEVEL() { return EncyptGetInt(KEY_DB_nAPK_VERSION_LEVEL, 0); }
    static void APK_VERSION_LEVEL(int n) { EncyptSetInt(KEY_DB_nAPK_VERSION_LEVEL, n); }
    static int APK_VERSION_QUEST() { return EncyptGetInt(KEY_DB_nAPK_VERSION_QUEST, 0); }
    static void APK_VERSION_QUEST(int n) { EncyptSetInt(KEY_DB_nAPK_VERSION_QUEST, n); }
    static int DB_CHAR() { return EncyptGetInt(KEY_DB_nCHAR_MASK, 0); }
    static void DB_CHAR(int n) { EncyptSetInt(KEY_DB_nCHAR_MASK, n); }
    static int DB_GOLD() { return EncyptGetInt(KEY_DB_nGOLD, 0); }
    static void DB_GOLD(int n) { EncyptSetInt(KEY_DB_nGOLD, n); }
    static int DB_LEVEL() { return EncyptGetInt(KEY_DB_nLEVEL, 1); }
    static void DB_LEVEL(int n) { EncyptSetInt(KEY_DB_nLEVEL, n); }
    static int DB_QUEST_STEP() { return EncyptGetInt(KEY_DB_QUEST_STEP, 1); }
    static void DB_QUEST_STEP(int n) { EncyptSetInt(KEY_DB_QUEST_STEP, n); }
    static int DB_QUEST_STEP_COUNT() { return EncyptGetInt(KEY_DB_QUEST_STEP_COUNT, 0); }
    static void DB_QUEST_STEP_COUNT(int n) { EncyptSetInt(KEY_DB_QUEST_STEP_COUNT, n); }
    static int DB_WEEKLY_REWARD_WEEK() { return EncyptGetInt(KEY_DB_nWEEKLY_WEEK, 0); }
    static void DB_WEEKLY_REWARD_WEEK(int n) { EncyptSetInt(KEY_DB_nWEEKLY_WEEK, n); }
    static int DB_WEEKLY_REWARD_GOLD() { return EncyptGetInt(KEY_DB_nWEEKLY_GOLD, 0); }
    static void DB_WEEKLY_REWARD_GOLD(int n) { EncyptSetInt(KEY_DB_nWEEKLY_GOLD, n); }
    static int QUEST_SUCCESS_COUNT() { return EncyptGetInt(KEY_DB_nQUEST_SUCCESS_COUNT, 0); }
    static void QUEST_SUCCESS_COUNT(int n) { EncyptSetInt(KEY_DB_nQUEST_SUCCESS_COUNT, n); }
    static std::string QUEST_ALPHABET() { return EncyptGetString(KEY_DB_sQUEST_ALPHABET); }
    static void QUEST_ALPHABET(std::string_view s) { EncyptSetString(KEY_DB_sQUEST_ALPHABET, s); }
    static std::string QUEST_INVEN() { return EncyptGetString(KEY_DB_sQUEST_INVEN); }
    static void QUEST_INVEN(std::string_view s) { EncyptSetString(KEY_DB_sQUEST_INVEN, s); }

    // Plain properties.
    static int LEVEL_START_VERSION();
    static void LEVEL_START_VERSION(int n);
    static std::string CLIENT_USER_NAME();
    static void CLIENT_USER_NAME(std::string_view strName);
    static int USER_EQUIP_CHAR();
    static void USER_EQUIP_CHAR(int n);
    static int LAST_LEVEL_STAGE();
    static void LAST_LEVEL_STAGE(int n);
    static int LAST_MULTI_GRADE();
    static void LAST_MULTI_GRADE(int n);
    static int USER_TICKET();
    static void USER_TICKET(int n);
    static std::string USER_TICKET_LAST_TIME();
    static void USER_TICKET_LAST_TIME(std::string_view strTime);
    static bool MUTE_BGM();
    static void MUTE_BGM(bool b);
    static bool MUTE_SOUND();
    static void MUTE_SOUND(bool b);
    // The screen keeps still when the creature dies.
    static bool SHAKE_OFF();
    static void SHAKE_OFF(bool b);
    // The rope's aim line: AIM_LINE_AUTO until the player sets it in the options.
    static constexpr int AIM_LINE_AUTO = -1;
    static int AIM_LINE();
    static void AIM_LINE(bool bShown);
    static bool MULTI_USE_HP_ITEM();
    static void MULTI_USE_HP_ITEM(bool b);
    static int ADS_POINT();
    static void ADS_POINT(int n);
    static int LEVEL_PLAY_TOTAL();
    static void LEVEL_PLAY_TOTAL(int n);
    static int LEVEL_PLAY_SUCCESS();
    static void LEVEL_PLAY_SUCCESS(int n);
    static bool IS_ADMIN_LOG();
    static void IS_ADMIN_LOG(bool b);

    static bool IS_FIRST_LOGIN();
    static bool IS_OPEN_REVIEW_PANEL();
    // Marks the review offer as shown, whatever the value.
    static void CONFIRM_REVIEW(bool bValue);

    // Per stage (stage ids of the stage table) and per multiplayer grade.
    static void SetLevelBestScore(int nStageId, int nScore);
    static int GetLevelBestScore(int nStageId);
    static void tryLevelBestSpeed(int nStageId, float fVel);
    static float GetLevelBestSpeed(int nStageId);
    static std::string GetLevelBestSpeedString(int nStageId);
    static void SetLevelBestStar(int nStageId, int nStar);
    static int GetLevelBestStar(int nStageId);
    // Over the cleared stages 1 .. nLevel - 1 of the stage table, how many hold each best
    // star count: entry k counts the stages with k stars (stored counts clamped to 0..5).
    static std::array<int, 6> ClearedStarCounts(int nLevel);
    // Deletes the best stars of the playable stages 1 .. MAX_LEVEL - 1; stageIdOf gives a
    // stage number's id in the stage table, or nothing when the table has no such stage.
    static void ClearLevelBestStar(
        const std::function<std::optional<int>(int nStageNo)>& stageIdOf);
    // The same with the ids of the loaded stage table.
    static void ClearLevelBestStar();

    // The multiplayer record of a bet grade and player count, packed as GameSettings packs
    // it (races started, won, drawn; each counter stops when full).
    static void SetMultiRecord(int nGrade, int nPlayerCnt, int nValue);
    static int GetMultiRecord(int nGrade, int nPlayerCnt);
    static void SetMultiRecordStart(int nGrade, int nPlayerCnt);
    static void SetMultiRecordResult(int nGrade, int nPlayerCnt, bool bWin);

    // Owned characters: bit (n - 1) mod 32 of the mask; character 1 is always owned.
    static bool IsHaveChar(int nCharNo);
    static void SetHaveChar(int nCharNo);

    // True at most once per local calendar day for the whole game, to whoever asks first.
    static bool IsFirstLoginToday();

    // Admin timing samples of a stage block: a ring of the newest MAX_SAVE_TIME.
    static void Admin_SetBlockTime(int nBlockId, float fSec);
    // The lower-third sample of those stored (0 when none) and their count.
    static float Admin_GetBlockTime(int nBlockId, int& nCnt);
    static int Admin_GetBlockIndex(int nBlockId);
    static void Admin_SetBlockIndex(int nBlockId, int nIndex);

    // Ids hidden for the rest of the day; kept in memory until saved.
    void AddBannerTodayHide(const std::string& szId);
    bool IsBannerTodayHide(const std::string& szId) const;
    void SaveBannerTodayHide();
    void LoadBannerTodayHide();

  private:
    // The built-in texts mixed into every digest; they come from the build settings and
    // must stay the same for a store to remain readable. Never logged or shown.
    static const std::string PRIVATE_KEY;
    static const std::array<std::string, 5> m_keys;

    static std::string LevelKey(std::string_view prefix, int nStageId);
    static std::string RecordKey(int nGrade, int nPlayerCnt);
    static std::string BlockTimeKey(int nBlockId, int nSlot);
    static std::string BlockIndexKey(int nBlockId);
    static std::string DigestInput(std::string_view type, int nSalt, std::string_view value);
    // Writes the value with its companions, the digest of text (the value as its reader
    // shows it) and the salt's index, in one statement: none lands without the others.
    static bool SaveEncrypted(std::string_view key, const engine::PrefsWriteValue& value,
                              std::string_view type, std::string_view text);

    std::vector<std::string> m_ArrayTodayHide;
};
