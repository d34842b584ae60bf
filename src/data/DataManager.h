// The player's progress and purse for the running game: gold, the unlocked stage, the
// equipped character, tickets and their refill clock, the quest inventory and letters, and
// the name and country shown on the leaderboards. Gold, level, character and name are
// cached after their first read; everything is written to the store as it changes, so a
// value edited outside the game while it runs is not seen until the next start.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/SceneSingleton.h"
#include "engine/core/Event.h"
#include "modes/GameSettings.h"

class DataManager : public SceneSingleton<DataManager> {
  public:
    static constexpr int TICKET_REFILL_MINUTE = 5;
    static constexpr int MAX_TICKET = 7;
    static constexpr int MAX_QUEST_ALPHABET = 6;

    // The change of the gold balance: positive on gain, negative on spending.
    static inline engine::Event<int> ActionUpdateGold;
    // True when tickets became available again, false when the last one was spent.
    static inline engine::Event<bool> ActionUpdateTicket;

    void Awake() override;
    void Start() override;

    // Forgets what was read of the store, for a store wiped while the game runs: the values
    // are read afresh and the ticket clock starts from now.
    void Reload();

    int GOLD();
    void GOLD(int nGold);
    void IncreaseGold(int nGold);
    // False, with the not-enough-gold status bar, when the balance is short.
    bool ConsumeGold(int nGold);

    int LEVEL();
    void LEVEL(int nLevel);  // kept within 1 .. MAX_LEVEL
    int EQUIP_CHAR();
    void EQUIP_CHAR(int nChar);
    const std::string& SERVICE_USER_NAME();
    void SERVICE_USER_NAME(std::string_view strName);
    const std::string& COUNTRY_CODE() const { return m_strCountryCode; }
    const std::string& USER_DEVICE_ID() const { return m_strDeviceId; }

    // Read from the store on every call.
    int TICKET() const;
    // Adds the refills that are due; the seconds left to the next one, or -1 when full.
    int GetTicketTime2Refill();
    void IncreaseTicket(int nAddTicket);
    bool ConsumeTicket();

    void LoadQuestItemList();
    void SaveQuestItemList();
    void ClearQuestItemList();
    bool AcquireQuestItem(Item eItem);
    bool ConsumeQuestItem(Item eItem);

    const std::array<bool, MAX_QUEST_ALPHABET>& LoadQuestAlphabets();
    void SaveQuestAlphabets();
    void ClearQuestAlphabets();
    void SetQuestAlphabets(int nIndex);
    int GetQuestAlphabetCount() const;

    // Every character a decimal digit (true for an empty text).
    static bool IsNumber(std::string_view text);

    // The quest inventory in carrying order and the letters of the current quest step.
    std::vector<Item> m_InvenList;
    std::array<bool, MAX_QUEST_ALPHABET> m_bAlphabets{};

  private:
    void RestartRefillClock(double tNow);

    double m_tLastRefill = 0.0;  // seconds since the Unix epoch
    int m_nLevel = -1;
    int m_nGold = -1;
    int m_nEquipChar = -1;
    std::string m_strUserName;
    std::string m_strCountryCode = "Empty";
    std::string m_strDeviceId;
};
