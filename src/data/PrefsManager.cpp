/*
 * Reads and writes the player's stored settings and progress. Plain settings go straight to
 * PlayerPrefs. Protected values pass through the Encypt functions, which store a digest and the
 * number of the salt used beside each value and, on reading, fall back to the caller's default
 * when the digest does not match. KeepVerified applies the same check to a whole list of rows. For
 * one value the type word and the text fed to the digest must be the same in the setter, the
 * getter and KeepVerified, or good rows read as defaults.
 */
#include "data/PrefsManager.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>

#include "app/Define.h"
#include "data/DataManager.h"
#include "data/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "modes/GameSettings.h"
#include "tables/StarScale.h"
#include "tables/TableManager.h"
#include "tables/tbStage.h"

// The digest texts are build settings, so that a release can choose its own; every build
// that reads the same stores must use the same six.
#ifndef TEKKO_PREFS_PRIVATE_KEY
#define TEKKO_PREFS_PRIVATE_KEY "plkGPBGWGJhkkImn"
#endif
#ifndef TEKKO_PREFS_SALT_0
#define TEKKO_PREFS_SALT_0 "KBDPprUh"
#endif
#ifndef TEKKO_PREFS_SALT_1
#define TEKKO_PREFS_SALT_1 "rbAZiLtdR"
#endif
#ifndef TEKKO_PREFS_SALT_2
#define TEKKO_PREFS_SALT_2 "5WK5RrvA"
#endif
#ifndef TEKKO_PREFS_SALT_3
#define TEKKO_PREFS_SALT_3 "KBmTnnVS"
#endif
#ifndef TEKKO_PREFS_SALT_4
#define TEKKO_PREFS_SALT_4 "qDIfzIySFzT"
#endif

namespace {

// Evaluated by the static_asserts below, so a build setting of the wrong length or with another
// character stops the build instead of reaching a store.
constexpr bool IsDigestText(std::string_view text, std::size_t length) {
    if (text.size() != length) return false;
    for (char c : text) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

static_assert(IsDigestText(TEKKO_PREFS_PRIVATE_KEY, 16), "the private key is 16 letters or digits");
static_assert(IsDigestText(TEKKO_PREFS_SALT_0, 8), "salt 0 is 8 letters or digits");
static_assert(IsDigestText(TEKKO_PREFS_SALT_1, 9), "salt 1 is 9 letters or digits");
static_assert(IsDigestText(TEKKO_PREFS_SALT_2, 8), "salt 2 is 8 letters or digits");
static_assert(IsDigestText(TEKKO_PREFS_SALT_3, 8), "salt 3 is 8 letters or digits");
static_assert(IsDigestText(TEKKO_PREFS_SALT_4, 11), "salt 4 is 11 letters or digits");

// Each protected key owns two more rows named after it: key plus the first suffix holds the
// digest, key plus the second the salt's index. Changing a suffix cuts existing values off from
// their digests.
constexpr std::string_view kCheckSuffix = "_encryption_check";
constexpr std::string_view kSaltSuffix = "_used_key";

std::string Companion(std::string_view key, std::string_view suffix) {
    std::string name(key);
    name += suffix;
    return name;
}

// Shifting by a negative count is undefined here, so the bit of a character number is taken
// as a 32-bit shift count would wrap it: character 0 owns bit 31.
unsigned CharBit(int nCharNo) {
    // Characters 1 to 32 take bits 0 to 31, so character 9 gives 256, and 33 shares bit 0 with 1.
    // The subtraction is done in 64 bits so that the lowest int does not overflow.
    const std::int64_t bit = (static_cast<std::int64_t>(nCharNo) - 1) % 32;
    return 1u << static_cast<unsigned>(bit < 0 ? bit + 32 : bit);
}

// Writes a whole float with at most seven significant digits: 1234567 stays as it is, 12345678
// becomes 1.234568E+07. The result goes into digests that are already stored, so any change of
// format makes existing float values fail their check.
std::string WholeFloatText(float whole) {
    if (std::isnan(whole)) return "NaN";
    if (std::isinf(whole)) return whole > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to zero as well, so both give the same text.
    if (whole == 0.0f) return "0";
    const std::string sign = whole < 0 ? "-" : "";
    // A whole float is an exact integer, so these are its exact decimal digits.
    std::string digits = fmt::format("{:.0f}", std::fabs(static_cast<double>(whole)));
    constexpr std::size_t kPrecision = 7;
    if (digits.size() <= kPrecision) return sign + digits;

    int exponent = static_cast<int>(digits.size()) - 1;
    std::string mantissa = digits.substr(0, kPrecision);
    if (digits[kPrecision] >= '5') {  // half away from zero
        // The round-up runs left through the nines: 12345996 keeps 1234599, rounds up to 1234600
        // and is written as 1.2346E+07.
        int i = static_cast<int>(kPrecision) - 1;
        while (i >= 0 && mantissa[i] == '9') mantissa[i--] = '0';
        if (i >= 0) {
            ++mantissa[i];
        } else {
            // All seven digits were nines, so the number gains a place: 99999997952 becomes
            // 1000000 with the exponent raised from 10 to 11, written as 1E+11.
            mantissa.insert(mantissa.begin(), '1');
            mantissa.pop_back();
            ++exponent;
        }
    }
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    const std::string_view digitsAfter = std::string_view(mantissa).substr(1);
    return fmt::format("{}{}{}{}E+{:02}", sign, mantissa.front(), digitsAfter.empty() ? "" : ".",
                       digitsAfter, exponent);
}

}  // namespace

const std::string PrefsManager::PRIVATE_KEY = TEKKO_PREFS_PRIVATE_KEY;
// The salt row of a value stores a position in this array, so reordering the entries makes
// existing values fail their check.
const std::array<std::string, 5> PrefsManager::m_keys = {TEKKO_PREFS_SALT_0, TEKKO_PREFS_SALT_1,
                                                         TEKKO_PREFS_SALT_2, TEKKO_PREFS_SALT_3,
                                                         TEKKO_PREFS_SALT_4};

// ---- digest ----

std::string PrefsManager::Md5(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Fetched once: looking the digest up by name on every call costs more than the digest.
    static EVP_MD* const s_md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    const EVP_MD* md5 = s_md5 != nullptr ? s_md5 : EVP_md5();
    // A failed digest comes back as an empty text. DigestHolds refuses an empty stored digest, so
    // two failures do not count as a match.
    if (EVP_Digest(text.data(), text.size(), digest, &length, md5, nullptr) != 1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(length * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        // Each byte gives two characters, high half first, so the 16 bytes of an MD5 digest become
        // 32 lower-case digits.
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 0x0f];
    }
    return hex;
}

std::string PrefsManager::DigestInput(std::string_view type, int nSalt, std::string_view value) {
    std::string input;
    // The 3 is for the underscores between the four parts. nSalt is used as an index without a
    // check here, so callers must keep it within m_keys.
    input.reserve(type.size() + PRIVATE_KEY.size() + m_keys[nSalt].size() + value.size() + 3);
    input.append(type).append("_").append(PRIVATE_KEY).append("_").append(m_keys[nSalt]);
    input.append("_").append(value);
    return input;
}

std::string PrefsManager::FloatValueText(float fValue) {
    // Only whole thousandths enter the digest: 12.3456 becomes 12345. The stored value itself
    // keeps its full precision.
    return WholeFloatText(std::floor(fValue * 1000.0f));
}

bool PrefsManager::SaveEncrypted(std::string_view key, const engine::PrefsWriteValue& value,
                                 std::string_view type, std::string_view text) {
    // A new salt is drawn for each save, so the same value saved twice may carry different
    // digests. The reader finds the right one through the salt row.
    const int nSalt = engine::Random::Range(0, static_cast<int>(m_keys.size()));
    const std::string check = Companion(key, kCheckSuffix);
    const std::string salt = Companion(key, kSaltSuffix);
    const std::string digest = Md5(DigestInput(type, nSalt, text));
    // The three rows are handed over in one call because they only make sense together: a new
    // value beside an old digest or salt number would fail its check and read as the default.
    const engine::PrefsWrite writes[] = {{key, value}, {check, digest}, {salt, nSalt}};
    return engine::PlayerPrefs::SetTogether(writes);
}

bool PrefsManager::CheckEncryption(std::string_view key, std::string_view type,
                                   std::string_view value) {
    engine::PrefsStore* store = engine::PlayerPrefs::Store();
    // With no store open nothing can be confirmed, so the caller gets its default.
    if (store == nullptr) return false;
    const std::optional<std::string> stored = store->GetString(Companion(key, kCheckSuffix));
    // A missing digest row fails the check, while a missing salt row counts as salt 0.
    // KeepVerified follows the same rule.
    return stored && DigestHolds(type, store->GetInt(Companion(key, kSaltSuffix)).value_or(0),
                                 *stored, value);
}

bool PrefsManager::DigestHolds(std::string_view type, int nSalt, std::string_view stored,
                               std::string_view value) {
    // Only the game writes the companions, and it writes 0 to 4; anything else was edited.
    if (nSalt < 0 || nSalt >= static_cast<int>(m_keys.size())) return false;
    return !stored.empty() && stored == Md5(DigestInput(type, nSalt, value));
}

// ---- a damaged store's rows ----

namespace {

// Keys listed here count as protected even when their digest row is gone, and KeepVerified then
// drops the value. A protected key missing from the list would pass as a plain setting in that
// case, so new ones have to be added.
constexpr std::string_view kProtectedKeys[] = {PrefsManager::KEY_DB_nINSTALL_APK_VERSION,
                                               PrefsManager::KEY_DB_nAPK_VERSION_LEVEL,
                                               PrefsManager::KEY_DB_nAPK_VERSION_QUEST,
                                               PrefsManager::KEY_DB_nCHAR_MASK,
                                               PrefsManager::KEY_DB_nGOLD,
                                               PrefsManager::KEY_DB_nLEVEL,
                                               PrefsManager::KEY_DB_nWEEKLY_WEEK,
                                               PrefsManager::KEY_DB_nWEEKLY_GOLD,
                                               PrefsManager::KEY_DB_QUEST_STEP,
                                               PrefsManager::KEY_DB_QUEST_STEP_COUNT,
                                               PrefsManager::KEY_DB_sQUEST_INVEN,
                                               PrefsManager::KEY_DB_nQUEST_SUCCESS_COUNT,
                                               PrefsManager::KEY_DB_sQUEST_ALPHABET};
// These keys continue with a stage id or with a grade and player count, so they are recognised by
// how they begin.
constexpr std::string_view kProtectedPrefixes[] = {
    PrefsManager::KEY_DB_nLEVEL_SCORE_, PrefsManager::KEY_DB_nLEVEL_STAR_,
    PrefsManager::KEY_DB_fLEVEL_SPEED_, PrefsManager::KEY_DB_nMulti_RECORD_};

bool IsProtectedKey(std::string_view key) {
    return std::find(std::begin(kProtectedKeys), std::end(kProtectedKeys), key) !=
               std::end(kProtectedKeys) ||
           std::any_of(std::begin(kProtectedPrefixes), std::end(kProtectedPrefixes),
                       [key](std::string_view prefix) { return key.starts_with(prefix); });
}

// The protected key a companion belongs to, or nothing for any other key.
std::optional<std::string_view> CompanionOf(std::string_view key) {
    for (const std::string_view suffix : {kCheckSuffix, kSaltSuffix}) {
        // The key must be longer than the suffix, so a row named exactly like a suffix has no
        // owner. The returned view points into the caller's key and lives no longer than that.
        if (key.size() > suffix.size() && key.ends_with(suffix)) {
            return key.substr(0, key.size() - suffix.size());
        }
    }
    return std::nullopt;
}

// The text a protected value's digest covers, as its reader makes it.
std::string DigestText(const engine::PrefsEntry& entry) {
    // Each case has to build the same text as the matching Encypt setter; a new value type needs
    // its text in both places.
    switch (entry.Type()) {
        case engine::PrefsType::Int:
            return std::to_string(std::get<int>(entry.value));
        case engine::PrefsType::Float:
            return PrefsManager::FloatValueText(std::get<float>(entry.value));
        case engine::PrefsType::String:
            return std::get<std::string>(entry.value);
    }
    return {};
}

}  // namespace

// Filters the rows of a store: plain rows stay, and a protected value stays with its digest and
// salt rows only if the digest still matches. The remaining rows keep their order.
std::vector<engine::PrefsEntry> PrefsManager::KeepVerified(std::vector<engine::PrefsEntry> rows) {
    // The map holds views and pointers into rows, so rows must not be changed or moved from until
    // every decision is made. Of two rows with the same key the first one is used.
    std::map<std::string_view, const engine::PrefsEntry*> byKey;
    for (const engine::PrefsEntry& row : rows) byKey.emplace(row.key, &row);
    auto find = [&](const std::string& key) -> const engine::PrefsEntry* {
        const auto it = byKey.find(key);
        return it != byKey.end() ? it->second : nullptr;
    };
    // Whether the row under key is a protected value that still passes its check.
    auto verifies = [&](std::string_view key) {
        const engine::PrefsEntry* value = find(std::string(key));
        const engine::PrefsEntry* check = find(Companion(key, kCheckSuffix));
        const engine::PrefsEntry* salt = find(Companion(key, kSaltSuffix));
        if (value == nullptr || check == nullptr || check->Type() != engine::PrefsType::String) {
            return false;
        }
        // A salt row that is not an int becomes -1, which DigestHolds refuses as out of range; a
        // missing one counts as 0, as in CheckEncryption.
        const int nSalt = salt == nullptr                          ? 0
                          : salt->Type() == engine::PrefsType::Int ? std::get<int>(salt->value)
                                                                   : -1;
        // The type name is part of the digest, so it has to be spelled like the words the setters
        // pass: "int", "float" and "string".
        return DigestHolds(engine::PrefsTypeName(value->Type()), nSalt,
                           std::get<std::string>(check->value), DigestText(*value));
    };
    auto isProtected = [&](std::string_view key) {
        return IsProtectedKey(key) || find(Companion(key, kCheckSuffix)) != nullptr;
    };

    std::vector<bool> keep;
    for (const engine::PrefsEntry& row : rows) {
        const std::optional<std::string_view> owner = CompanionOf(row.key);
        // A digest or salt row of a protected key shares the fate of its value, and a protected
        // value depends on its own check. Of the rest, ordinary rows stay, but a companion row
        // whose owner is not protected is a leftover and goes.
        keep.push_back(owner && isProtected(*owner) ? verifies(*owner)
                       : isProtected(row.key)       ? verifies(row.key)
                                                    : !owner);
    }
    std::vector<engine::PrefsEntry> kept;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Moving the rows out empties them, which is why this is a second loop after the one that
        // reads them through byKey.
        if (keep[i]) kept.push_back(std::move(rows[i]));
    }
    return kept;
}

// ---- protected wrappers ----

bool PrefsManager::EncyptSetInt(std::string_view key, int nValue) {
    // "int" and the decimal text are what EncyptGetInt and DigestText use too, so they can only
    // change together.
    return SaveEncrypted(key, nValue, "int", std::to_string(nValue));
}

bool PrefsManager::EncyptSetFloat(std::string_view key, float fValue) {
    return SaveEncrypted(key, fValue, "float", FloatValueText(fValue));
}

bool PrefsManager::EncyptSetString(std::string_view key, std::string_view strValue) {
    return SaveEncrypted(key, strValue, "string", strValue);
}

int PrefsManager::EncyptGetInt(std::string_view key, int nDefault) {
    // A missing key reads as 0 and has no digest row, so it ends in nDefault just like a value
    // that fails its check. Callers cannot tell the two apart.
    const int nValue = engine::PlayerPrefs::GetInt(key, 0);
    return CheckEncryption(key, "int", std::to_string(nValue)) ? nValue : nDefault;
}

float PrefsManager::EncyptGetFloat(std::string_view key, float fDefault) {
    // The value is compared by its thousandths, but returned exactly as stored.
    const float fValue = engine::PlayerPrefs::GetFloat(key, 0.0f);
    return CheckEncryption(key, "float", FloatValueText(fValue)) ? fValue : fDefault;
}

std::string PrefsManager::EncyptGetString(std::string_view key, std::string_view strDefault) {
    std::string strValue = engine::PlayerPrefs::GetString(key, "");
    if (CheckEncryption(key, "string", strValue)) return strValue;
    return std::string(strDefault);
}

bool PrefsManager::EncyptHasKey(std::string_view key) {
    // This tests only that the value's row exists; the getter may still return the default for it.
    return engine::PlayerPrefs::HasKey(key);
}

void PrefsManager::EncyptDeleteKey(std::string_view key) {
    // The value and its two companions leave in one batch, so no digest or salt row stays behind
    // without its value.
    engine::PlayerPrefs::Batch batch;
    engine::PlayerPrefs::DeleteKey(key);
    engine::PlayerPrefs::DeleteKey(Companion(key, kCheckSuffix));
    engine::PlayerPrefs::DeleteKey(Companion(key, kSaltSuffix));
    batch.Commit();
}

void PrefsManager::DataAllClear() {
    // This removes the plain settings as well as the protected values. DataManager still holds
    // what it read before, so DataManager::Reload has to follow in a running game.
    engine::PlayerPrefs::DeleteAll();
}

// ---- plain properties ----

namespace {
using engine::PlayerPrefs;
bool ReadFlag(std::string_view key) {
    // Only a stored 1 means true; any other number reads as false.
    return PlayerPrefs::GetInt(key, 0) == 1;
}
void WriteFlag(std::string_view key, bool b) {
    PlayerPrefs::SetInt(key, b ? 1 : 0);
}
}  // namespace

int PrefsManager::LEVEL_START_VERSION() {
    return PlayerPrefs::GetInt(KEY_CLIENT_LEVEL_START_VERSION, 0);
}
void PrefsManager::LEVEL_START_VERSION(int n) {
    PlayerPrefs::SetInt(KEY_CLIENT_LEVEL_START_VERSION, n);
}
std::string PrefsManager::CLIENT_USER_NAME() {
    return PlayerPrefs::GetString(KEY_CLIENT_USER_NAME, "Player");
}
void PrefsManager::CLIENT_USER_NAME(std::string_view strName) {
    PlayerPrefs::SetString(KEY_CLIENT_USER_NAME, strName);
}
int PrefsManager::USER_EQUIP_CHAR() {
    return PlayerPrefs::GetInt(KEY_CLIENT_EQUIP_CHAR, 1);
}
void PrefsManager::USER_EQUIP_CHAR(int n) {
    PlayerPrefs::SetInt(KEY_CLIENT_EQUIP_CHAR, n);
}
int PrefsManager::LAST_LEVEL_STAGE() {
    return PlayerPrefs::GetInt(KEY_CLIENT_LAST_LEVEL_STAGE, 1);
}
void PrefsManager::LAST_LEVEL_STAGE(int n) {
    PlayerPrefs::SetInt(KEY_CLIENT_LAST_LEVEL_STAGE, n);
}
int PrefsManager::LAST_MULTI_GRADE() {
    return PlayerPrefs::GetInt(KEY_CLIENT_LAST_MULTI_GRADE, 0);
}
void PrefsManager::LAST_MULTI_GRADE(int n) {
    PlayerPrefs::SetInt(KEY_CLIENT_LAST_MULTI_GRADE, n);
}
int PrefsManager::USER_TICKET() {
    // A new player starts with five tickets, two short of DataManager::MAX_TICKET, so the refill
    // clock counts from the beginning.
    return PlayerPrefs::GetInt(KEY_CLIENT_nTICKET_COUNT, 5);
}
void PrefsManager::USER_TICKET(int n) {
    PlayerPrefs::SetInt(KEY_CLIENT_nTICKET_COUNT, n);
}
std::string PrefsManager::USER_TICKET_LAST_TIME() {
    return PlayerPrefs::GetString(KEY_CLIENT_sTICKET_LAST_TIME, DEFAULT_TICKET_LAST_TIME);
}
void PrefsManager::USER_TICKET_LAST_TIME(std::string_view strTime) {
    PlayerPrefs::SetString(KEY_CLIENT_sTICKET_LAST_TIME, strTime);
}
bool PrefsManager::MUTE_BGM() {
    return ReadFlag(KEY_CLIENT_MUTE_BGM);
}
void PrefsManager::MUTE_BGM(bool b) {
    WriteFlag(KEY_CLIENT_MUTE_BGM, b);
}
bool PrefsManager::MUTE_SOUND() {
    return ReadFlag(KEY_CLIENT_MUTE_SOUND);
}
void PrefsManager::MUTE_SOUND(bool b) {
    WriteFlag(KEY_CLIENT_MUTE_SOUND, b);
}
bool PrefsManager::SHAKE_OFF() {
    return ReadFlag(KEY_CLIENT_SHAKE_OFF);
}
void PrefsManager::SHAKE_OFF(bool b) {
    WriteFlag(KEY_CLIENT_SHAKE_OFF, b);
}
int PrefsManager::AIM_LINE() {
    const int n = PlayerPrefs::GetInt(KEY_CLIENT_AIM_LINE, AIM_LINE_AUTO);
    // An edited store may hold anything; what is neither choice means no choice made.
    return n == 0 || n == 1 ? n : AIM_LINE_AUTO;
}
void PrefsManager::AIM_LINE(bool bShown) {
    // Only 0 or 1 is written here, so once a choice is made the automatic setting returns only
    // when the row is removed or unreadable.
    WriteFlag(KEY_CLIENT_AIM_LINE, bShown);
}
bool PrefsManager::MULTI_USE_HP_ITEM() {
    return ReadFlag(KEY_CLIENT_MULTI_USE_HP_ITEM);
}
void PrefsManager::MULTI_USE_HP_ITEM(bool b) {
    WriteFlag(KEY_CLIENT_MULTI_USE_HP_ITEM, b);
}
int PrefsManager::ADS_POINT() {
    return PlayerPrefs::GetInt(KEY_CLIENT_FULLPAGE_AD, Define::ADS_VIEW_POINT);
}
void PrefsManager::ADS_POINT(int n) {
    PlayerPrefs::SetInt(KEY_CLIENT_FULLPAGE_AD, n);
}
int PrefsManager::LEVEL_PLAY_TOTAL() {
    return PlayerPrefs::GetInt(KEY_CLIENT_LEVEL_TOTAL, 0);
}
void PrefsManager::LEVEL_PLAY_TOTAL(int n) {
    PlayerPrefs::SetInt(KEY_CLIENT_LEVEL_TOTAL, n);
}
int PrefsManager::LEVEL_PLAY_SUCCESS() {
    return PlayerPrefs::GetInt(KEY_CLIENT_LEVEL_SUCCESS, 0);
}
void PrefsManager::LEVEL_PLAY_SUCCESS(int n) {
    PlayerPrefs::SetInt(KEY_CLIENT_LEVEL_SUCCESS, n);
}
bool PrefsManager::IS_ADMIN_LOG() {
    return ReadFlag(KEY_CLIENT_ADMIN_LOG);
}
void PrefsManager::IS_ADMIN_LOG(bool b) {
    WriteFlag(KEY_CLIENT_ADMIN_LOG, b);
}

bool PrefsManager::IS_FIRST_LOGIN() {
    // Both signs must agree: no level row, and no recorded install version. Writing either one
    // ends the first login.
    return !PlayerPrefs::HasKey(KEY_DB_nLEVEL) && INSTALL_APK_VERSION() == 0;
}

bool PrefsManager::IS_OPEN_REVIEW_PANEL() {
    // The request appears from level 16 on, until CONFIRM_REVIEW has run once.
    return !PlayerPrefs::HasKey(KEY_CLIENT_CONFIRM_REVIEW) && DataManager::instance()->LEVEL() > 15;
}

void PrefsManager::CONFIRM_REVIEW(bool /*bValue*/) {
    // Only the presence of this row is tested, so the call closes the request for good whatever
    // its argument says.
    PlayerPrefs::SetInt(KEY_CLIENT_CONFIRM_REVIEW, 1);
}

// ---- per stage and per grade ----

std::string PrefsManager::LevelKey(std::string_view prefix, int nStageId) {
    return fmt::format("{}{}", prefix, nStageId);
}

std::string PrefsManager::RecordKey(int nGrade, int nPlayerCnt) {
    return fmt::format("{0}{1}{2}", KEY_DB_nMulti_RECORD_, nGrade, nPlayerCnt);
}

void PrefsManager::SetLevelBestScore(int nStageId, int nScore) {
    EncyptSetInt(LevelKey(KEY_DB_nLEVEL_SCORE_, nStageId), nScore);
}

int PrefsManager::GetLevelBestScore(int nStageId) {
    // A stage without a valid score reads as 99999, so callers must take that number as "no score
    // yet".
    return EncyptGetInt(LevelKey(KEY_DB_nLEVEL_SCORE_, nStageId), 99999);
}

void PrefsManager::tryLevelBestSpeed(int nStageId, float fVel) {
    // Only a strictly higher speed is written. An unset record is 0, so the first speed has to be
    // above 0 to count.
    if (fVel > GetLevelBestSpeed(nStageId)) {
        EncyptSetFloat(LevelKey(KEY_DB_fLEVEL_SPEED_, nStageId), fVel);
    }
}

float PrefsManager::GetLevelBestSpeed(int nStageId) {
    return EncyptGetFloat(LevelKey(KEY_DB_fLEVEL_SPEED_, nStageId), 0.0f);
}

std::string PrefsManager::GetLevelBestSpeedString(int nStageId) {
    const float fSpeed = GetLevelBestSpeed(nStageId);
    // A speed of exactly 0 stands for no record and is shown as a dash; others get two decimals,
    // so 3.456 shows as 3.46.
    return fSpeed == 0.0f ? "-" : fmt::format("{:.2f}", fSpeed);
}

void PrefsManager::SetLevelBestStar(int nStageId, int nStar) {
    EncyptSetInt(LevelKey(KEY_DB_nLEVEL_STAR_, nStageId), nStar);
}

int PrefsManager::GetLevelBestStar(int nStageId) {
    return EncyptGetInt(LevelKey(KEY_DB_nLEVEL_STAR_, nStageId), 0);
}

std::array<int, 6> PrefsManager::ClearedStarCounts(int nLevel) {
    std::array<int, 6> counts{};
    // Only stages below nLevel are counted: for level 4 with best stars 1, 0 and 1, counts[0] is 1
    // and counts[1] is 2. Numbers without a table row are skipped, so the sum can be smaller than
    // nLevel - 1.
    for (int nStageNo = 1; nStageNo < nLevel; ++nStageNo) {
        if (const auto stage = TableManager::instance()->GetTbStage(nStageNo)) {
            ++counts[static_cast<std::size_t>(
                std::clamp(GetLevelBestStar(stage->nStageId), 0, StarScale::MAX_STARS))];
        }
    }
    return counts;
}

void PrefsManager::ClearLevelBestStar() {
    // Stars are stored under the stage's id, not its number, so the number is translated through
    // the stage table.
    ClearLevelBestStar([](int nStageNo) -> std::optional<int> {
        const auto stage = TableManager::instance()->GetTbStage(nStageNo);
        return stage ? std::optional<int>(stage->nStageId) : std::nullopt;
    });
}

void PrefsManager::ClearLevelBestStar(const std::function<std::optional<int>(int)>& stageIdOf) {
    PlayerPrefs::Batch batch;
    // The loop ends below MAX_LEVEL, the same stages that ClearedStarCounts covers for a player at
    // the highest level. A number without an id is passed over, and the outer batch spans all
    // deletions.
    for (int nStageNo = 1; nStageNo < GameSettings::MAX_LEVEL; ++nStageNo) {
        if (const std::optional<int> nStageId = stageIdOf(nStageNo)) {
            EncyptDeleteKey(LevelKey(KEY_DB_nLEVEL_STAR_, *nStageId));
        }
    }
    batch.Commit();
}

void PrefsManager::SetMultiRecord(int nGrade, int nPlayerCnt, int nValue) {
    EncyptSetInt(RecordKey(nGrade, nPlayerCnt), nValue);
}

int PrefsManager::GetMultiRecord(int nGrade, int nPlayerCnt) {
    return EncyptGetInt(RecordKey(nGrade, nPlayerCnt), 0);
}

void PrefsManager::SetMultiRecordStart(int nGrade, int nPlayerCnt) {
    const int nRecord = GetMultiRecord(nGrade, nPlayerCnt);
    // GameSettings packs the record into one int, so the new value is built from the old one. If
    // nothing changes, the write and its new digest are skipped.
    const int nNext = GameSettings::AddRecordStart(nRecord);
    if (nNext != nRecord) SetMultiRecord(nGrade, nPlayerCnt, nNext);
}

void PrefsManager::SetMultiRecordResult(int nGrade, int nPlayerCnt, bool bWin) {
    // A record that is missing or fails its check reads as 0, and the result is then merged into
    // an empty record.
    const int nRecord = GetMultiRecord(nGrade, nPlayerCnt);
    const int nNext = GameSettings::MergeRecord(nRecord, bWin);
    if (nNext != nRecord) SetMultiRecord(nGrade, nPlayerCnt, nNext);
}

// ---- owned characters ----

bool PrefsManager::IsHaveChar(int nCharNo) {
    int nMask = EncyptGetInt(KEY_DB_nCHAR_MASK, 0);
    // No character owned means a new or unreadable mask, so character 1 is granted and saved on
    // the first question. Reading it back shows whether the write took hold.
    if (nMask == 0) {
        EncyptSetInt(KEY_DB_nCHAR_MASK, 1);
        nMask = EncyptGetInt(KEY_DB_nCHAR_MASK, 0);
        if (nMask == 0) nMask = 1;  // the write failed; character 1 is owned all the same
    }
    // Bit n - 1 stands for character n: a mask of 5 means characters 1 and 3 are owned. The
    // unsigned cast keeps bit 31 an ordinary bit.
    return (static_cast<unsigned>(nMask) & CharBit(nCharNo)) != 0;
}

void PrefsManager::SetHaveChar(int nCharNo) {
    // The default of 1 keeps character 1 owned when no valid mask exists yet; adding character 4
    // to it gives 1 | 8 = 9.
    const unsigned nMask = static_cast<unsigned>(EncyptGetInt(KEY_DB_nCHAR_MASK, 1));
    EncyptSetInt(KEY_DB_nCHAR_MASK, static_cast<int>(nMask | CharBit(nCharNo)));
}

// ---- first start of the day ----

bool PrefsManager::IsFirstLoginToday() {
    const std::string strToday = LocalTime::DateText(engine::Time::WallNow());
    // The question also answers itself for the rest of the day: a true result stores today's text,
    // so the next call returns false. Call it only where the first start is really used up.
    if (PlayerPrefs::HasKey(KEY_CLIENT_LAST_LOGIN_DAY) &&
        PlayerPrefs::GetString(KEY_CLIENT_LAST_LOGIN_DAY) == strToday) {
        return false;
    }
    PlayerPrefs::SetString(KEY_CLIENT_LAST_LOGIN_DAY, strToday);
    return true;
}

// ---- admin timing samples ----

std::string PrefsManager::BlockTimeKey(int nBlockId, int nSlot) {
    return fmt::format("{0}{1}_{2}", KEY_ADMIN_BLOCK_TIME_, nBlockId, nSlot);
}

std::string PrefsManager::BlockIndexKey(int nBlockId) {
    return fmt::format("{}{}", KEY_ADMIN_BLOCK_INDEX_, nBlockId);
}

void PrefsManager::Admin_SetBlockTime(int nBlockId, float fSec) {
    // An edited, negative count starts the ring again instead of naming a slot outside it.
    const int nIndex = std::max(0, Admin_GetBlockIndex(nBlockId));
    PlayerPrefs::Batch batch;
    // The count only grows and its remainder picks the slot, so after MAX_SAVE_TIME samples slot 0
    // is written again and the oldest sample is replaced.
    PlayerPrefs::SetFloat(BlockTimeKey(nBlockId, nIndex % MAX_SAVE_TIME), fSec);
    // At INT_MAX the count stays where it is instead of overflowing. It shares the batch with the
    // sample, so that the two are committed together.
    Admin_SetBlockIndex(nBlockId, nIndex == INT_MAX ? nIndex : nIndex + 1);
    batch.Commit();
}

float PrefsManager::Admin_GetBlockTime(int nBlockId, int& nCnt) {
    std::vector<float> samples;
    for (int nSlot = 0; nSlot < MAX_SAVE_TIME; ++nSlot) {
        const std::string key = BlockTimeKey(nBlockId, nSlot);
        // Slots not yet filled are left out instead of being counted as 0 seconds, which would
        // pull the result down.
        if (PlayerPrefs::HasKey(key)) samples.push_back(PlayerPrefs::GetFloat(key, 0.0f));
    }
    nCnt = static_cast<int>(samples.size());
    if (samples.empty()) return 0.0f;
    std::sort(samples.begin(), samples.end());
    // The sample a third of the way up the sorted list is returned, which leans to the faster
    // times: with nine samples it is the fourth smallest, with one or two the smallest. No average
    // is taken, so a single very long time has little effect.
    return samples[samples.size() / 3];
}

int PrefsManager::Admin_GetBlockIndex(int nBlockId) {
    return PlayerPrefs::GetInt(BlockIndexKey(nBlockId), 0);
}

void PrefsManager::Admin_SetBlockIndex(int nBlockId, int nIndex) {
    PlayerPrefs::SetInt(BlockIndexKey(nBlockId), nIndex);
}

// ---- hidden for today ----

void PrefsManager::AddBannerTodayHide(const std::string& szId) {
    // This changes only the list in memory; SaveBannerTodayHide has to follow for the choice to
    // outlast the game.
    m_ArrayTodayHide.push_back(szId);
}

bool PrefsManager::IsBannerTodayHide(const std::string& szId) const {
    return std::find(m_ArrayTodayHide.begin(), m_ArrayTodayHide.end(), szId) !=
           m_ArrayTodayHide.end();
}

void PrefsManager::SaveBannerTodayHide() {
    PlayerPrefs::Batch batch;
    // The old row goes first, so an empty list leaves no row at all, and the batch covers both
    // steps.
    PlayerPrefs::DeleteKey(KEY_BANNER_TODAY_HIDE);
    if (!m_ArrayTodayHide.empty()) {
        const std::string strToday = LocalTime::DateText(engine::Time::WallNow());
        std::string text = "Ver01,";
        // The text is a version mark, then day and id in turn, each followed by a comma:
        // "Ver01,day,A,day,B,". The loader splits at commas, so an id must not contain one.
        for (const std::string& szId : m_ArrayTodayHide) text += strToday + "," + szId + ",";
        PlayerPrefs::SetString(KEY_BANNER_TODAY_HIDE, text);
    }
    batch.Commit();
}

void PrefsManager::LoadBannerTodayHide() {
    m_ArrayTodayHide.clear();
    const std::string text = PlayerPrefs::GetString(KEY_BANNER_TODAY_HIDE, "");
    if (text.empty()) return;
    std::vector<std::string> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // At the last piece comma is npos, and the length computed from it still reaches to the
        // end of the text.
        pieces.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Text with another version mark is ignored as a whole, which leaves the list empty and the
    // banners visible.
    if (pieces.front() != "Ver01") return;
    const double tNow = engine::Time::WallNow();
    // Pairs start after the version mark. The comma at the end leaves an empty last piece, so the
    // loop needs a full pair and stops at an empty day.
    for (std::size_t i = 1; i + 1 < pieces.size() && !pieces[i].empty(); i += 2) {
        const std::optional<double> tDay = LocalTime::Parse(pieces[i]);
        if (!tDay) {
            engine::Log::Warning("# BannerTodayHide : unreadable date '{}' skipped", pieces[i]);
            continue;
        }
        // The stored day reads as its local midnight, so an entry holds while less than 24 hours
        // separate it from now: at 23:00 that day 82800 / 86400 truncates to 0 and the banner
        // stays hidden, at 01:00 the next day 90000 / 86400 gives 1 and the entry is dropped.
        if (std::trunc((tNow - *tDay) / 86400.0) == 0.0) m_ArrayTodayHide.push_back(pieces[i + 1]);
    }
}
