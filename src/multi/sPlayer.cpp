/*
 * Moves a player's state between its own peer and the server. Start registers the player and sends
 * its profile; the server stores that in synchronised values, and the change of m_Initialized
 * makes it send the course to the peers. In the race scene the player reports GameEnter and the
 * binding of its creature reports GameReady, both kept in STATUS_READY_GAME. Once the server has
 * spawned a creature for the player, m_entity links the two.
 */
#include "multi/sPlayer.h"

#include <fmt/format.h>

#include "app/MsgBox.h"
#include "creature/TekkoTemplates.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "modes/GameSettings.h"
#include "multi/RaceMessages.h"
#include "multi/sGameManager.h"
#include "multi/sTekko.h"
#include "stage/StageManager.h"

using engine::Log;
using engine::net::NetArgs;

sPlayer::sPlayer() : NetworkBehaviour(NET_CLASS) {
    m_nEquipCharNo.Hook([this](const int& nChar) {
        if (nChar != -1) m_nEquipCharNo.Set(nChar);
    });
    // The hook stores the value itself, and does so before calling the referee, since
    // CalcTotalBetGold reads it back through BET_GOLD.
    m_nBetGold.Hook([this](const int& nGold) {
        m_nBetGold.Set(nGold);
        if (sGameManager* referee = sGameManager::instance()) referee->CalcTotalBetGold();
    });
    m_Initialized.Hook([this](const bool& bValue) { OnHookHasInitialized(bValue); });

    OnCommand(RaceMessages::CmdSetInitialValues, [this](const NetArgs& args) {
        m_nEquipCharNo.Set(args.PackedSigned(0));
        m_strUserName.Set(args.String(1));
        m_strCountryCode.Set(args.String(2));
        // Set last, so the profile is already stored when this flag announces it.
        m_Initialized.Set(true);
    });
    OnCommand(RaceMessages::CmdSetReadyInLobby, [this](const NetArgs&) {
        m_bReadyLobby.Set(true);
        ActionPlayerSetReady(*this);
    });
    OnCommand(RaceMessages::CmdSetReadyInGame,
              [this](const NetArgs& args) { STATUS_READY_GAME = static_cast<Match>(args.Int(0)); });
    OnCommand(RaceMessages::CmdBetGold, [this](const NetArgs& args) {
        // Only the stake of the room's grade, or nothing: a peer cannot make the pot bigger
        // than what was paid.
        const int nBet = static_cast<int>(args.Packed(0));
        if (nBet != 0 && nBet != GameSettings::BET_GOLD()) {
            Log::Warning("# refused CmdBetGold {0} from player {1}: the stake is {2}", nBet, PID(),
                         GameSettings::BET_GOLD());
            // The earlier bet stays in place. With a stake of 100, both 0 and 100 pass, while 50
            // or 500 end here.
            return;
        }
        m_nBetGold.Set(nBet);
    });
    OnRpc(RaceMessages::RpcPrepareForLoad, [this](const NetArgs&) {
        // The message is addressed to this player's copies on the peers, but only the owner's
        // screen may fade.
        if (!IsLocalPlayer() || !MsgBox::HasInstance()) return;
        MsgBox* box = MsgBox::instance();
        if (!box->IsFadeOutStarted()) box->StartCoroutine(box->coFadeOut("Waiting"));
    });
    OnRpc(RaceMessages::RpcSetGameSettings, [](const NetArgs& args) {
        const std::vector<std::int32_t>& blocks = args.Ints(1);
        StageManager::instance()->SetMultiBlockList(static_cast<int>(args.Packed(0)),
                                                    {blocks.begin(), blocks.end()});
    });
}

void sPlayer::Start() {
    if (!IsClient()) return;
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
    if (SyncManager* manager = SyncManager::instance()) manager->AddPlayer(*this);
    if (IsLocalPlayer()) SendProfile();
}

void sPlayer::OnDestroy() {
    if (SyncManager* manager = SyncManager::instance()) manager->RemovePlayer(*this);
}

void sPlayer::ENTITY(sTekko* entity) {
    m_entity = entity;
}

void sPlayer::SendProfile() {
    DataManager* data = DataManager::instance();
    SendCommand(RaceMessages::CmdSetInitialValues,
                {static_cast<std::uint32_t>(data->EQUIP_CHAR()), data->SERVICE_USER_NAME(),
                 data->COUNTRY_CODE()});
    SendCommand(RaceMessages::CmdSetReadyInLobby);
}

void sPlayer::OnHookHasInitialized(bool bValue) {
    // Only the step from false to true passes, so one arrival sends the course once.
    if (m_Initialized || !bValue) return;
    m_Initialized.Set(true);
    if (!IsServer()) return;
    // Every arrival sends the host's course again, so the newcomer gets it too.
    const std::vector<int> blocks = StageManager::instance()->GetMultiBlocks();
    SendRpc(RaceMessages::RpcSetGameSettings,
            {static_cast<std::uint32_t>(GameSettings::instance()->nMULTI_THEMA),
             std::vector<std::int32_t>(blocks.begin(), blocks.end())});
}

void sPlayer::OnEnterGameScene() {
    if (HasAuthority()) CmdSetReadyInGame(Match::GameEnter);
}

void sPlayer::OnEnterLobbyScene() {}

void sPlayer::CmdSetReadyInGame(Match eStatus) {
    SendCommand(RaceMessages::CmdSetReadyInGame, {static_cast<std::int32_t>(eStatus)});
}

void sPlayer::CmdBetGold(int nBetGold) {
    SendCommand(RaceMessages::CmdBetGold, {static_cast<std::uint32_t>(nBetGold)});
}

void sPlayer::RpcPrepareForLoad(int nStageNo) {
    SendRpc(RaceMessages::RpcPrepareForLoad, {static_cast<std::uint32_t>(nStageNo)});
}

bool sPlayer::ServerOnly(const char* operation) const {
    if (IsServer()) return true;
    Log::Warning("# {0} needs an active server", operation);
    return false;
}

void sPlayer::ClearReadyLobby() {
    if (ServerOnly("ClearReadyLobby")) m_bReadyLobby.Set(false);
}

void sPlayer::ClearReadyGame() {
    // Back to Inactive makes IS_GAME_ENTER and IS_GAME_READY both false until the player reports
    // again.
    if (ServerOnly("ClearReadyGame")) STATUS_READY_GAME = Match::Inactive;
}

void sPlayer::SetPlayerId_S(int nId) {
    if (ServerOnly("SetPlayerId_S")) m_PlayerId.Set(nId);
}

void sPlayer::AddClientToServer_S() {
    // One creature a race: the owner's readiness takes a round trip to arrive.
    if (!ServerOnly("AddClientToServer_S") || m_entity) return;
    // Numbers outside 1 to TEKKO_CHAR_COUNT, including the initial -1, fall back to character 1,
    // so the template name is built from a number in the range.
    const int nChar =
        m_nEquipCharNo >= 1 && m_nEquipCharNo <= TEKKO_CHAR_COUNT ? m_nEquipCharNo.Get() : 1;
    SyncManager* manager = SyncManager::instance();
    engine::GameObject* object = manager->Spawn(fmt::format("{}{}", sTekko::TEMPLATE_PREFIX, nChar),
                                                Identity()->OwnerConnection());
    sTekko* creature = object != nullptr ? object->GetComponent<sTekko>() : nullptr;
    // A failed spawn leaves m_entity empty, so a later call can try again.
    if (creature == nullptr) return;
    m_entity = creature;
    // The id comes last: it is what the creature uses in Initialize to look up this player.
    creature->SetPlayerId_S(PID());
}
