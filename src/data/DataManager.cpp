/*
 * Keeps the player's progress and purse in memory on top of the PrefsManager store. Gold, level,
 * character and name are loaded at their first read and written through when they change, while
 * the ticket count is read from the store each time. Tickets refill by elapsed time: nothing ticks
 * here, and GetTicketTime2Refill adds what is due when it is called. Quest items and letters
 * change in memory only, so callers have to load them first and save them afterwards.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

#include "app/MsgBox.h"
#include "app/eString.h"
#include "data/LocalTime.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/PlatformServices.h"

namespace {

// Gold has no upper bound in play, but a balance must not wrap into a debt.
int AddClamped(int nValue, std::int64_t nDelta) {
    // The sum is formed in 64 bits, so it can pass the int range before it is cut: 2147483600 +
    // 100 gives 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(nValue + nDelta, INT_MIN, INT_MAX));
}

}  // namespace

void DataManager::Awake() {
    SceneSingleton<DataManager>::Awake();

    const int nTicket = TICKET();
    const int nClamped = std::clamp(nTicket, 0, MAX_TICKET);
    // A stored count outside 0 to 7 is brought back to the nearer end, so 12 becomes 7 and -3
    // becomes 0.
    if (nClamped != nTicket) PrefsManager::USER_TICKET(nClamped);

    const double tNow = engine::Time::WallNow();
    const std::string strLast = PrefsManager::USER_TICKET_LAST_TIME();
    if (const std::optional<double> tLast = LocalTime::Parse(strLast)) {
        m_tLastRefill = *tLast;
    } else {
        // Refilling from now costs the player at most one period and never crashes the start.
        engine::Log::Error("# ticket refill moment unreadable: '{}'; counting from now", strLast);
        m_tLastRefill = std::floor(tNow);
    }
    // This corrects the moment in memory only; the stored text stays until RestartRefillClock next
    // writes it.
    if (m_tLastRefill > tNow) m_tLastRefill = std::floor(tNow);  // the clock was set back

    m_strDeviceId = platform::PlatformServices::Get().Device().DeviceId();
    m_strCountryCode = "Empty";
}

void DataManager::Start() {
    const std::string strRegion = platform::PlatformServices::Get().Device().RegionCode();
    if (!strRegion.empty()) m_strCountryCode = strRegion;
}

void DataManager::Reload() {
    // The value -1 and the empty name mean "not read yet", so the next getter goes to the store.
    // Items and letters are only emptied here and need their load methods to come back.
    m_nLevel = -1;
    m_nGold = -1;
    m_nEquipChar = -1;
    m_strUserName.clear();
    m_InvenList.clear();
    m_bAlphabets.fill(false);
    RestartRefillClock(engine::Time::WallNow());
}

// ---- gold, level, character, name ----

int DataManager::GOLD() {
    if (m_nGold == -1) m_nGold = PrefsManager::DB_GOLD();
    return m_nGold;
}

void DataManager::GOLD(int nGold) {
    // After a start or a Reload the cache holds -1, so setting even a balance of 0 is still
    // written.
    if (nGold == m_nGold) return;
    m_nGold = nGold;
    PrefsManager::DB_GOLD(nGold);
}

void DataManager::IncreaseGold(int nGold) {
    GOLD(AddClamped(GOLD(), nGold));
    ActionUpdateGold(nGold);
}

bool DataManager::ConsumeGold(int nGold) {
    if (GOLD() < nGold) {
        MsgBox::instance()->ShowStatusBar(eString::NOT_ENOUGH_GOLD, 1.5f);
        return false;
    }
    // The price is negated in 64 bits because the negative of INT_MIN does not fit an int. A price
    // equal to the balance is accepted and leaves 0.
    GOLD(AddClamped(GOLD(), -static_cast<std::int64_t>(nGold)));
    ActionUpdateGold(AddClamped(0, -static_cast<std::int64_t>(nGold)));
    return true;
}

int DataManager::LEVEL() {
    if (m_nLevel == -1) m_nLevel = PrefsManager::DB_LEVEL();
    return m_nLevel;
}

void DataManager::LEVEL(int nLevel) {
    // Clamping comes before the comparison, so asking for level 0 while at level 1 writes nothing.
    nLevel = std::clamp(nLevel, 1, GameSettings::MAX_LEVEL);
    if (nLevel == m_nLevel) return;
    m_nLevel = nLevel;
    PrefsManager::DB_LEVEL(nLevel);
}

int DataManager::EQUIP_CHAR() {
    if (m_nEquipChar == -1) m_nEquipChar = PrefsManager::USER_EQUIP_CHAR();
    return m_nEquipChar;
}

void DataManager::EQUIP_CHAR(int nChar) {
    if (nChar == m_nEquipChar) return;
    m_nEquipChar = nChar;
    PrefsManager::USER_EQUIP_CHAR(nChar);
}

const std::string& DataManager::SERVICE_USER_NAME() {
    if (m_strUserName.empty()) m_strUserName = PrefsManager::CLIENT_USER_NAME();
    return m_strUserName;
}

void DataManager::SERVICE_USER_NAME(std::string_view strName) {
    if (strName == m_strUserName) return;
    m_strUserName = strName;
    PrefsManager::CLIENT_USER_NAME(strName);
}

// ---- tickets ----

int DataManager::TICKET() const {
    return PrefsManager::USER_TICKET();
}

void DataManager::RestartRefillClock(double tNow) {
    // Whole seconds, so that the moment in memory is the one its text reads back as.
    m_tLastRefill = std::floor(tNow);
    PrefsManager::USER_TICKET_LAST_TIME(LocalTime::DateTimeText(m_tLastRefill));
}

int DataManager::GetTicketTime2Refill() {
    if (TICKET() >= MAX_TICKET) return -1;
    const double tNow = engine::Time::WallNow();
    // A clock set back while the game runs is handled as at start-up: counting restarts now
    // instead of making the player wait out the difference.
    if (m_tLastRefill > tNow) m_tLastRefill = std::floor(tNow);

    const std::int64_t nMinutes = static_cast<std::int64_t>((tNow - m_tLastRefill) / 60.0);
    const std::int64_t nAdd = nMinutes / TICKET_REFILL_MINUTE;
    if (nAdd >= 1) {
        // A day away is 1440 minutes and 288 refills; capping at 7 before the cast keeps even a
        // huge count within int and loses nothing, as the purse holds no more.
        IncreaseTicket(static_cast<int>(std::min<std::int64_t>(nAdd, MAX_TICKET)));
        RestartRefillClock(tNow);
    }
    // The result is 1 to 300 seconds. With 130 seconds gone no refill is due and 170 remain; after
    // 12 minutes two tickets were added, the clock restarted and the full 300 remain.
    return TICKET_REFILL_MINUTE * 60 - static_cast<int>(tNow - m_tLastRefill);
}

void DataManager::IncreaseTicket(int nAddTicket) {
    const int nTicket = TICKET();
    if (nTicket == 0) ActionUpdateTicket(true);
    PrefsManager::USER_TICKET(
        static_cast<int>(std::min<std::int64_t>(std::int64_t{nTicket} + nAddTicket, MAX_TICKET)));
}

bool DataManager::ConsumeTicket() {
    const int nTicket = TICKET();
    if (nTicket <= 0) return false;
    engine::PlayerPrefs::Batch batch;
    // The clock is ignored while the purse is full, so its moment may be hours old. Without a
    // restart here, the first ticket spent would be refilled at once. Below the maximum the
    // running wait must go on untouched.
    if (nTicket >= MAX_TICKET) {
        RestartRefillClock(engine::Time::WallNow());
        engine::Log::Debug("> Ticket ConSume  : {0} {1}", LocalTime::DateTimeText(m_tLastRefill),
                           nTicket);
    }
    PrefsManager::USER_TICKET(nTicket - 1);
    batch.Commit();
    if (nTicket - 1 == 0) ActionUpdateTicket(false);
    return true;
}

// ---- quest inventory ----

void DataManager::LoadQuestItemList() {
    m_InvenList.clear();
    std::string text = PrefsManager::QUEST_INVEN();
    if (!IsNumber(text)) text.clear();
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        m_InvenList.push_back(static_cast<Item>(*it - '0'));
    }
}

void DataManager::SaveQuestItemList() {
    std::string text;
    // Items are written without a separator and read back one digit each, so an item's number has
    // to stay within 0 to 9.
    for (Item eItem : m_InvenList) text += std::to_string(static_cast<int>(eItem));
    PrefsManager::QUEST_INVEN(text);
}

void DataManager::ClearQuestItemList() {
    m_InvenList.clear();
    PrefsManager::QUEST_INVEN("");
}

bool DataManager::AcquireQuestItem(Item eItem) {
    m_InvenList.push_back(eItem);
    return true;
}

bool DataManager::ConsumeQuestItem(Item eItem) {
    // Only the first match goes, so of two equal items one remains.
    const auto it = std::find(m_InvenList.begin(), m_InvenList.end(), eItem);
    if (it == m_InvenList.end()) return false;
    m_InvenList.erase(it);
    return true;
}

// ---- quest letters ----

const std::array<bool, DataManager::MAX_QUEST_ALPHABET>& DataManager::LoadQuestAlphabets() {
    m_bAlphabets.fill(false);
    std::string text = PrefsManager::QUEST_ALPHABET();
    if (!IsNumber(text)) text.clear();
    // A longer text than there are letters can only come from an edit; the rest is ignored.
    const std::size_t n = std::min<std::size_t>(text.size(), m_bAlphabets.size());
    // Letters beyond the end of a short text stay unset: "101" sets the first and third of the
    // six.
    for (std::size_t i = 0; i < n; ++i) m_bAlphabets[i] = text[i] != '0';
    return m_bAlphabets;
}

void DataManager::SaveQuestAlphabets() {
    std::string text;
    for (bool bSet : m_bAlphabets) text += bSet ? '1' : '0';
    PrefsManager::QUEST_ALPHABET(text);
}

void DataManager::ClearQuestAlphabets() {
    m_bAlphabets.fill(false);
    PrefsManager::QUEST_ALPHABET("");
}

void DataManager::SetQuestAlphabets(int nIndex) {
    if (nIndex < 0 || nIndex >= MAX_QUEST_ALPHABET) {
        engine::Log::Warning("# SetQuestAlphabets : no letter {}", nIndex);
        return;
    }
    m_bAlphabets[static_cast<std::size_t>(nIndex)] = true;
}

int DataManager::GetQuestAlphabetCount() const {
    return static_cast<int>(std::count(m_bAlphabets.begin(), m_bAlphabets.end(), true));
}

bool DataManager::IsNumber(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
