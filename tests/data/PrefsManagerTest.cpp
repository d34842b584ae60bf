/*
 * Checks the stored settings and progress, both through PrefsManager and by looking at the raw
 * keys beneath it. A protected value is stored with two companion keys, a digest and the index of
 * the salt used. A getter compares them on reading and falls back to its default when they
 * disagree. Several tests therefore write properly, then edit the raw store with PlayerPrefs and
 * read again. Others cover the float text that goes into the digest, composed keys, packed
 * records, daily state and what survives a damaged store file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <optional>
#include <string>

#include "data/DataManager.h"
#include "data/LocalTime.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "modes/GameSettings.h"
#include "support/HeadlessGame.h"
#include "support/StoreDamage.h"
#include "tables/TableManager.h"

using engine::PlayerPrefs;
using P = PrefsManager;

namespace {

// Noon of a local calendar day, so that whole days can be stepped through in any zone.
double LocalNoon(int y, int m, int d) {
    // std::tm counts years from 1900 and months from 0, so March 2027 is stored as 127 and 2.
    std::tm parts{};
    parts.tm_year = y - 1900;
    parts.tm_mon = m - 1;
    parts.tm_mday = d;
    parts.tm_hour = 12;
    // -1 lets mktime work out whether daylight saving applies on that day; a fixed 0 could move
    // noon by an hour.
    parts.tm_isdst = -1;
    return static_cast<double>(std::mktime(&parts));
}

bool IsLowerHex32(const std::string& text) {
    // An MD5 digest is 16 bytes, written as two hex digits each. Upper case is refused, so a
    // change in how digests are written shows up here.
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

TEST(PrefsManager, EmptyStoreReadsEveryDefault) {
    testing_support::HeadlessGame game;
    EXPECT_EQ(P::DB_LEVEL(), 1);
    EXPECT_EQ(P::DB_QUEST_STEP(), 1);
    EXPECT_EQ(P::DB_GOLD(), 0);
    EXPECT_EQ(P::GetLevelBestScore(12), 99999);
    EXPECT_EQ(P::GetLevelBestSpeedString(12), "-");
    EXPECT_EQ(P::GetLevelBestStar(12), 0);
    EXPECT_EQ(P::USER_TICKET(), 5);
    EXPECT_EQ(P::USER_TICKET_LAST_TIME(), "04/01/2018 10:08:11 AM");
    EXPECT_EQ(P::ADS_POINT(), 35);
    EXPECT_EQ(P::CLIENT_USER_NAME(), "Player");
    EXPECT_EQ(P::USER_EQUIP_CHAR(), 1);
    EXPECT_EQ(P::LAST_LEVEL_STAGE(), 1);
    EXPECT_EQ(P::QUEST_INVEN(), "");
    EXPECT_FALSE(P::MUTE_BGM());
    EXPECT_FALSE(P::IS_ADMIN_LOG());
    EXPECT_TRUE(P::IS_FIRST_LOGIN());

    DataManager* data = DataManager::instance();
    // Level 15 is the last one that does not open the review panel; 16 is the first that does.
    data->LEVEL(15);
    EXPECT_FALSE(P::IS_OPEN_REVIEW_PANEL());
    data->LEVEL(16);
    EXPECT_TRUE(P::IS_OPEN_REVIEW_PANEL());
    P::CONFIRM_REVIEW(false);  // any value marks it shown
    EXPECT_EQ(PlayerPrefs::GetInt(P::KEY_CLIENT_CONFIRM_REVIEW), 1);
    EXPECT_FALSE(P::IS_OPEN_REVIEW_PANEL());

    // Storing an installed version is what ends the first login.
    P::INSTALL_APK_VERSION(20304);
    EXPECT_FALSE(P::IS_FIRST_LOGIN());
}

TEST(PrefsManager, ProtectedValueCarriesItsDigestCompanions) {
    testing_support::HeadlessGame game;
    EXPECT_EQ(P::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(P::Md5("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");

    ASSERT_TRUE(P::EncyptSetInt("DB_GOLD", 1234));
    EXPECT_EQ(PlayerPrefs::GetInt("DB_GOLD"), 1234);
    EXPECT_TRUE(IsLowerHex32(PlayerPrefs::GetString("DB_GOLD_encryption_check")));
    // The fallback of -1 lies outside 0 to 4, so a missing salt index fails the next check instead
    // of passing as 0.
    const int nSalt = PlayerPrefs::GetInt("DB_GOLD_used_key", -1);
    EXPECT_TRUE(nSalt >= 0 && nSalt <= 4) << nSalt;
    EXPECT_EQ(P::DB_GOLD(), 1234);

    // The digest covers the type word: the same text passes only under its own type.
    EXPECT_FALSE(P::CheckEncryption("DB_GOLD", "string", "1234"));
    EXPECT_TRUE(P::CheckEncryption("DB_GOLD", "int", "1234"));

    // Text outside ASCII must come back byte for byte, and its digest must match as well.
    P::EncyptSetString("DB_QUEST_ALPHABET", "\xED\x94\x8C\xEB\xA0\x88\xEC\x9D\xB4");
    EXPECT_EQ(P::QUEST_ALPHABET(), "\xED\x94\x8C\xEB\xA0\x88\xEC\x9D\xB4");

    EXPECT_TRUE(P::EncyptHasKey("DB_GOLD"));
    // Deleting has to take the two companions along with the value.
    P::EncyptDeleteKey("DB_GOLD");
    for (const char* key : {"DB_GOLD", "DB_GOLD_encryption_check", "DB_GOLD_used_key"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    }
}

TEST(PrefsManager, ValueEditedOutsideTheGameReadsAsTheDefault) {
    struct Case {
        const char* name;
        void (*edit)();
    };
    const Case cases[] = {
        {"value changed", [] { PlayerPrefs::SetInt("DB_GOLD", 999999); }},
        {"salt index changed",
         [] {
             // Adding 1 modulo 5 always gives a different index that is still in range, 4 going to
             // 0. The read must therefore fail on the digest itself and not on the range check
             // that the next two cases cover.
             PlayerPrefs::SetInt("DB_GOLD_used_key",
                                 (PlayerPrefs::GetInt("DB_GOLD_used_key") + 1) % 5);
         }},
        {"salt index above 4", [] { PlayerPrefs::SetInt("DB_GOLD_used_key", 5); }},
        {"salt index negative", [] { PlayerPrefs::SetInt("DB_GOLD_used_key", -1); }},
        {"digest removed", [] { PlayerPrefs::DeleteKey("DB_GOLD_encryption_check"); }},
        {"digest changed",
         [] { PlayerPrefs::SetString("DB_GOLD_encryption_check", std::string(32, 'a')); }},
        {"value retyped", [] { PlayerPrefs::SetString("DB_GOLD", "500"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass gets a new game, so every edit starts from a correctly stored 500.
        testing_support::HeadlessGame game;
        P::DB_GOLD(500);
        c.edit();
        engine::LogCapture log;
        EXPECT_EQ(P::DB_GOLD(), 0);
        // A failed check returns whatever fallback the caller passes. The 0 above is simply the
        // default of DB_GOLD, so a caller cannot tell tampering from a missing value.
        EXPECT_EQ(P::EncyptGetInt("DB_GOLD", 77), 77);
        EXPECT_TRUE(log.Lines().empty());  // nothing logged, nothing repaired
        P::DB_GOLD(8);                     // the next write stores a fresh value and digest
        EXPECT_EQ(P::DB_GOLD(), 8);
    }

    testing_support::HeadlessGame game;
    // The value has no digest and no salt index beside it, so it counts as failed and the level
    // reads 1.
    PlayerPrefs::SetInt("DB_LEVEL", 40);  // a plain write never passes
    EXPECT_EQ(P::DB_LEVEL(), 1);
}

// The digest covers a text made from the value times 1000, rounded down and not towards zero:
// 4.5001 gives 4500, and -0.0001 gives -1. Stored digests depend on this exact text, so changing
// the format would make saved floats fail their check.
TEST(PrefsManager, FloatCheckCoversWholeThousandths) {
    struct Case {
        float fValue;
        const char* text;
    };
    // Up to seven digits the whole number is written out; beyond, the short exponent form.
    const Case cases[] = {
        {0.0f, "0"},
        {4.5f, "4500"},
        {4.5001f, "4500"},
        {-0.0001f, "-1"},
        {-2.5f, "-2500"},
        {9999.999f, "9999999"},
        {10000.0f, "1E+07"},
        {12345.678f, "1.234568E+07"},
        {-12345.678f, "-1.234568E+07"},
        {16777.215f, "1.677722E+07"},
        {1.0e9f, "1E+12"},
        {std::nanf(""), "NaN"},
        {INFINITY, "Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(P::FloatValueText(c.fValue), c.text) << c.fValue;

    testing_support::HeadlessGame game;
    ASSERT_TRUE(P::EncyptSetFloat("DB_USER_LEVEL_SPEED_3", 4.5f));
    // The digest stored for "4500" still matches, because 4.5001 gives the same text. The read
    // returns the raw 4.5001 and does not put back 4.5.
    PlayerPrefs::SetFloat("DB_USER_LEVEL_SPEED_3", 4.5001f);  // within the same thousandth
    EXPECT_EQ(P::GetLevelBestSpeed(3), 4.5001f);
    PlayerPrefs::SetFloat("DB_USER_LEVEL_SPEED_3", 4.501f);  // one thousandth on
    EXPECT_EQ(P::GetLevelBestSpeed(3), 0.0f);

    P::EncyptSetFloat("big", 12345.678f);
    PlayerPrefs::SetFloat("big", 12345.68f);  // the same seven leading digits of thousandths
    // 12345.678 and 12345.68 both become 1.234568E+07, so large values are checked less finely
    // than to the thousandth.
    EXPECT_EQ(P::EncyptGetFloat("big", -1.0f), 12345.68f);
}

TEST(PrefsManager, StageRecordsUseComposedKeys) {
    testing_support::HeadlessGame game;
    P::SetLevelBestScore(12, 4567);
    P::SetLevelBestStar(12, 3);
    // The stage id is appended to a fixed prefix, so records of different stages never share a
    // key.
    EXPECT_EQ(PlayerPrefs::GetInt("DB_USER_LEVEL_SCORE_12"), 4567);
    EXPECT_EQ(P::GetLevelBestScore(12), 4567);
    EXPECT_EQ(P::GetLevelBestStar(12), 3);

    P::tryLevelBestSpeed(12, 12.345f);
    // A greater speed is the better one here, so 10.0 does not replace 12.345.
    P::tryLevelBestSpeed(12, 10.0f);  // not better: kept
    EXPECT_EQ(P::GetLevelBestSpeed(12), 12.345f);
    // The text form is rounded to two decimals, while the stored value keeps its full precision.
    EXPECT_EQ(P::GetLevelBestSpeedString(12), "12.35");

    // Stage numbers 1 .. 95 are cleared by their ids; 96 and numbers the table lacks are not.
    for (int nStageId : {1001, 1050, 1095, 1096}) P::SetLevelBestStar(nStageId, 5);
    // The function turns a stage number into the id used in the key. Number 50 has no id here, so
    // 1050 keeps its stars; 1096 belongs to number 96, past the last one visited; and 12 is an id
    // that no number leads to.
    P::ClearLevelBestStar([](int nStageNo) -> std::optional<int> {
        if (nStageNo == 50) return std::nullopt;
        return 1000 + nStageNo;
    });
    EXPECT_FALSE(PlayerPrefs::HasKey("DB_USER_LEVEL_STAR_1001"));
    EXPECT_FALSE(PlayerPrefs::HasKey("DB_USER_LEVEL_STAR_1095_used_key"));
    EXPECT_EQ(P::GetLevelBestStar(1050), 5);
    EXPECT_EQ(P::GetLevelBestStar(1096), 5);
    EXPECT_EQ(P::GetLevelBestStar(12), 3);
}

TEST(PrefsManager, ClearingBestStarsLooksUpTheLoadedStageTable) {
    testing_support::HeadlessGame game;
    // The resource root is shared by the whole test program, so it is kept here and put back at
    // the end; otherwise later tests would load from the fixture folder.
    const std::string saved = engine::Resources::Root();
    engine::Resources::Root(std::string(TEKKO_TEST_FIXTURES) + "/tables/basic");
    TableManager::instance()->LoadDataAll();
    P::SetLevelBestStar(5001, 4);  // stage 1 of the fixture table
    P::SetLevelBestStar(5003, 4);  // an id no stage has
    // Clearing goes from stage numbers through the table to ids, so a record under an id that the
    // table lacks is never reached.
    P::ClearLevelBestStar();
    EXPECT_EQ(P::GetLevelBestStar(5001), 0);
    EXPECT_EQ(P::GetLevelBestStar(5003), 4);
    engine::Resources::Root(saved);
}

TEST(PrefsManager, OwnedCharacters) {
    {
        testing_support::HeadlessGame game;
        // Merely asking on a new store writes the mask, with character 1 owned and both companions
        // beside it.
        EXPECT_TRUE(P::IsHaveChar(1));
        EXPECT_EQ(PlayerPrefs::GetInt("DB_CHAR_MASK"), 1);
        EXPECT_TRUE(PlayerPrefs::HasKey("DB_CHAR_MASK_encryption_check"));
        EXPECT_TRUE(PlayerPrefs::HasKey("DB_CHAR_MASK_used_key"));
        EXPECT_FALSE(P::IsHaveChar(2));
    }
    testing_support::HeadlessGame game;
    P::SetHaveChar(3);
    // Character n uses bit n - 1. Number 3 sets bit 2, worth 4, next to the 1 for the first
    // character, which makes 5.
    EXPECT_EQ(P::DB_CHAR(), 5);
    EXPECT_TRUE(P::IsHaveChar(3));
    // 35 - 1 is 34, and 34 modulo 32 is bit 2, the same bit as character 3.
    EXPECT_TRUE(P::IsHaveChar(35));  // counted modulo 32
    P::SetHaveChar(0);               // wraps to the top bit
    EXPECT_TRUE(P::IsHaveChar(0));
    // 0 and 32 both lead to bit 31, so owning one means owning the other.
    EXPECT_TRUE(P::IsHaveChar(32));
    // Bit 31 is the sign bit of an int, so the mask is now negative and is compared as unsigned.
    EXPECT_EQ(static_cast<unsigned>(P::DB_CHAR()), 0x80000005u);
}

TEST(PrefsManager, FirstLoginOncePerLocalDay) {
    testing_support::HeadlessGame game;
    game.Clock().Set(LocalNoon(2027, 3, 14));
    // The question also stores today's date, so asking a second time on the same day answers
    // false. Callers have to keep the first answer.
    EXPECT_TRUE(P::IsFirstLoginToday());
    EXPECT_FALSE(P::IsFirstLoginToday());
    EXPECT_EQ(PlayerPrefs::GetString("CLIENT_LAST_LOGIN_DAY"), "2027-03-14");
    // Eleven hours after noon is still the same date; the date decides, not the hours that have
    // passed.
    game.Clock().Advance(11 * 3600.0);  // 23:00, same day
    EXPECT_FALSE(P::IsFirstLoginToday());
    game.Clock().Set(LocalNoon(2027, 3, 15));
    EXPECT_TRUE(P::IsFirstLoginToday());
    EXPECT_FALSE(P::IsFirstLoginToday());
}

TEST(PrefsManager, MultiplayerRecordCounters) {
    testing_support::HeadlessGame game;
    P::SetMultiRecordStart(1, 2);
    P::SetMultiRecordStart(1, 2);
    P::SetMultiRecordResult(1, 2, true);
    P::SetMultiRecordResult(1, 2, false);
    const int nRecord = P::GetMultiRecord(1, 2);
    // Three counters share one int: starts from bit 0, wins from bit 11 and draws from bit 21. Two
    // starts, one win and one draw give 2 + 2048 + 2,097,152 = 2,099,202. A result of false is
    // counted as a draw.
    EXPECT_EQ(nRecord, 2 + (1 << 11) + (1 << 21));
    int nTotal = 0, nWin = 0, nDraw = 0;
    GameSettings::SplitRecord(nRecord, nTotal, nWin, nDraw);
    EXPECT_EQ(nTotal, 2);
    EXPECT_EQ(nWin, 1);
    EXPECT_EQ(nDraw, 1);
    // The two arguments are written one after the other at the end of the key, so 1 and 2 give
    // "_12".
    EXPECT_EQ(P::EncyptGetInt("DB_MULTI_RECORD_12"), nRecord);
    EXPECT_EQ(P::GetMultiRecord(1, 3), 0);

    // A full counter stays full instead of spilling into its neighbour.
    const int nFull = GameSettings::RECORD_TOTAL_MAX + (GameSettings::RECORD_WIN_MAX << 11) +
                      (GameSettings::RECORD_DRAW_MAX << 21);
    P::SetMultiRecord(2, 2, nFull);
    P::SetMultiRecordStart(2, 2);
    P::SetMultiRecordResult(2, 2, true);
    P::SetMultiRecordResult(2, 2, false);
    EXPECT_EQ(P::GetMultiRecord(2, 2), nFull);
    // Even with all three counters full the sum must stay clear of the sign bit.
    EXPECT_GE(P::GetMultiRecord(2, 2), 0);
}

TEST(PrefsManager, AdminSamplesKeepTheNewestNineteen) {
    testing_support::HeadlessGame game;
    int nCnt = -1;
    // With no samples the time is 0 and the count is set to 0, replacing the -1 put there before.
    EXPECT_EQ(P::Admin_GetBlockTime(7, nCnt), 0.0f);
    EXPECT_EQ(nCnt, 0);

    for (float f : {5.0f, 1.0f, 3.0f}) P::Admin_SetBlockTime(7, f);
    EXPECT_EQ(P::Admin_GetBlockTime(7, nCnt), 3.0f);  // 1 3 5: position 3 / 3
    EXPECT_EQ(nCnt, 3);

    // Sixteen more samples join the first three and fill the 19 slots. The twentieth then goes to
    // slot 0, where it replaces the 5.0, while slot 1 keeps its 1.0.
    for (int i = 3; i < 19; ++i) P::Admin_SetBlockTime(7, 100.0f + static_cast<float>(i));
    P::Admin_SetBlockTime(7, 0.5f);  // the twentieth
    EXPECT_EQ(PlayerPrefs::GetFloat("ADMIN_BLOCK_TIME_7_0"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("ADMIN_BLOCK_TIME_7_1"), 1.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("ADMIN_BLOCK_TIME_7_19"));
    // The index counts writes and does not wrap at 19. The slot comes from its remainder: the
    // twentieth write used index 19, and 19 modulo 19 is 0.
    EXPECT_EQ(P::Admin_GetBlockIndex(7), 20);
    P::Admin_GetBlockTime(7, nCnt);
    EXPECT_EQ(nCnt, 19);

    P::Admin_SetBlockIndex(8, -4);  // edited into nonsense: the ring starts over
    P::Admin_SetBlockTime(8, 2.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("ADMIN_BLOCK_TIME_8_0"), 2.0f);
}

TEST(PrefsManager, HiddenForTodayList) {
    testing_support::HeadlessGame game;
    game.Clock().Set(LocalNoon(2027, 3, 14));
    PrefsManager* prefs = PrefsManager::instance();
    prefs->AddBannerTodayHide("a");
    prefs->AddBannerTodayHide("b");
    prefs->SaveBannerTodayHide();
    // A version tag comes first, then a date and an id for each banner, each followed by a comma.
    // The date is kept per banner, so entries run out one by one.
    EXPECT_EQ(PlayerPrefs::GetString("BannerTodayHide"), "Ver01,2027-03-14,a,2027-03-14,b,");

    prefs->LoadBannerTodayHide();
    EXPECT_TRUE(prefs->IsBannerTodayHide("a"));
    EXPECT_TRUE(prefs->IsBannerTodayHide("b"));
    EXPECT_FALSE(prefs->IsBannerTodayHide("c"));

    game.Clock().Set(LocalNoon(2027, 3, 15));
    // Loading replaces the list in memory and takes over only entries dated today, so yesterday's
    // "a" is gone without any explicit removal.
    prefs->LoadBannerTodayHide();
    EXPECT_FALSE(prefs->IsBannerTodayHide("a"));

    struct Case {
        const char* text;
        bool bHidden;
    };
    // Another version tag discards the whole list. After the tag the fields are read in pairs, so
    // "not-a-date,z" is dropped together and the next pair still lines up. An empty date ends the
    // reading, which is why the valid pair behind it is never reached.
    const Case cases[] = {
        {"Ver01,2027-03-15,a,", true},
        {"Ver02,2027-03-15,a,", false},
        {"Ver01,not-a-date,z,2027-03-15,a,", true},  // the bad pair is skipped
        {"Ver01,,2027-03-15,a,", false},             // stops at an empty date
        {"Ver01,2027-03-15", false},                 // a date without an id
        {"", false},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetString("BannerTodayHide", c.text);
        engine::LogCapture log;
        prefs->LoadBannerTodayHide();
        EXPECT_EQ(prefs->IsBannerTodayHide("a"), c.bHidden) << c.text;
    }

    prefs->LoadBannerTodayHide();
    prefs->SaveBannerTodayHide();  // an empty list leaves no key
    EXPECT_FALSE(PlayerPrefs::HasKey("BannerTodayHide"));
}

TEST(PrefsManager, FlagsReadTrueOnlyForOneAndDataAllClearWipesTheStore) {
    testing_support::HeadlessGame game;
    P::MUTE_BGM(true);
    P::MUTE_SOUND(false);
    EXPECT_EQ(PlayerPrefs::GetInt("CLIENT_MUTE_BGM"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CLIENT_MUTE_SOUND"), 0);
    EXPECT_TRUE(P::MUTE_BGM());
    // Exactly 1 means true. Any other number, such as this 2, reads as false and not as "not
    // zero".
    PlayerPrefs::SetInt("CLIENT_MUTE_BGM", 2);
    EXPECT_FALSE(P::MUTE_BGM());

    P::DB_GOLD(10);
    P::CLIENT_USER_NAME("Kim");
    P::DataAllClear();
    // Clearing empties the whole store, companions and plain settings included, so later reads
    // give the defaults.
    EXPECT_EQ(PlayerPrefs::Store()->Entries().size(), 0u);
    EXPECT_EQ(P::CLIENT_USER_NAME(), "Player");
}

TEST(PrefsManager, DamagedStoreKeepsTheProgressThatStillPassesItsCheck) {
    testing_support::HeadlessGame game({.registerGame = true});
    P::DB_GOLD(1200);
    P::DB_LEVEL(14);
    // Thirteen stages get values that follow from their number, so single ones can be checked
    // later: stage 7 scores 3007, and stage 13 has 1 + 13 % 5 = 4 stars.
    for (int nStage = 1; nStage < 14; ++nStage) {
        P::SetLevelBestScore(10000 + nStage, 3000 + nStage);
        P::SetLevelBestStar(10000 + nStage, 1 + nStage % 5);
    }
    P::CLIENT_USER_NAME("Kim");
    P::DB_QUEST_STEP(9);
    PlayerPrefs::SetInt(P::KEY_DB_QUEST_STEP, 50);  // edited outside the game
    P::DB_WEEKLY_REWARD_GOLD(300);
    // With its digest gone the weekly gold can no longer pass its check, though the value and salt
    // index are still stored.
    PlayerPrefs::DeleteKey("DB_WEEKLY_GOLD_encryption_check");
    const std::string path = PlayerPrefs::FilePath();
    // The store is closed before its file is damaged, so that the next read has to open the file
    // again and meet the damage.
    PlayerPrefs::Close();
    testing_support::MiscountFragments(path, testing_support::RowPages(path).back());

    // The capture starts before the first read, because that read reopens the store and does the
    // recovery.
    engine::LogCapture log;
    EXPECT_EQ(P::DB_GOLD(), 1200);
    EXPECT_EQ(P::DB_LEVEL(), 14);
    EXPECT_EQ(P::GetLevelBestScore(10007), 3007);
    EXPECT_EQ(P::GetLevelBestStar(10013), 4);
    EXPECT_EQ(P::CLIENT_USER_NAME(), "Kim");
    // Values that failed their check were not carried over, and the log names them.
    EXPECT_EQ(P::DB_QUEST_STEP(), 1);
    // The rejected rows are really absent from the new store; the default of 1 above is not just a
    // failed check.
    EXPECT_FALSE(PlayerPrefs::HasKey(P::KEY_DB_QUEST_STEP));
    EXPECT_FALSE(PlayerPrefs::HasKey("DB_QUEST_STEP_used_key"));
    EXPECT_FALSE(PlayerPrefs::HasKey(P::KEY_DB_nWEEKLY_GOLD));
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("set aside as " + path + ".damaged-1"));
    // The five are the quest step with both its companions, and the weekly gold with its salt
    // index; its digest had already been deleted, so it is not listed.
    EXPECT_TRUE(
        log.Contains("5 rows were left out as no longer trusted (DB_QUEST_STEP, "
                     "DB_QUEST_STEP_encryption_check, DB_QUEST_STEP_used_key, DB_WEEKLY_GOLD, "
                     "DB_WEEKLY_GOLD_used_key)"))
        << log.Lines().front().text;
}
