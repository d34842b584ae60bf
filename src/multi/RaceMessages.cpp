/*
 * Declares what the online race sends over the wire: an argument list with limits for each command
 * and RPC, and the synchronised fields of three classes. Host and client both get it through
 * SyncManager::BuildTemplate, so a changed limit, type or argument order has to reach both sides
 * together.
 */
#include "multi/RaceMessages.h"

using namespace engine::net;

void RaceMessages::Register(MessageTable& table) {
    // Shared by CmdSetRank and RpcSetRank, so that a rank the host accepts in the command also
    // fits the RPC.
    const ArgDecl rank = PackedArg("nRank", 0, MAX_PLAYER_ID);
    const ArgDecl pos = VectorArg("vPos", MAX_COORDINATE);
    const MessageKind cmd = MessageKind::Command;
    const MessageKind rpc = MessageKind::Rpc;

    // The trailing true goes with the arguments that may also be -1, here for no equipped
    // character.
    table.Add({CmdSetInitialValues,
               "CmdSetInitialValues",
               cmd,
               {PackedArg("nCharNo", 1, 99, true), StringArg("strName", MAX_NAME_BYTES),
                StringArg("strCountry", MAX_COUNTRY_BYTES)}});
    table.Add({CmdSetReadyInLobby, "CmdSetReadyInLobby", cmd, {}});
    table.Add({CmdSetReadyInGame, "CmdSetReadyInGame", cmd, {IntArg("eStatus", 0, 5)}});
    table.Add({CmdBetGold, "CmdBetGold", cmd, {PackedArg("nBetGold", 0, MAX_GOLD)}});
    // SyncManager sends 1 before the race scene and -1 before the lobby, hence the extra true.
    table.Add({RpcPrepareForLoad, "RpcPrepareForLoad", rpc, {PackedArg("nStageNo", 0, 999, true)}});
    table.Add({RpcSetGameSettings,
               "RpcSetGameSettings",
               rpc,
               {PackedArg("nThema", 1, 5), IntArrayArg("nBlocks", MAX_BLOCKS, 0, 9999)}});

    table.Add({CmdStartFly, "CmdStartFly", cmd, {}});
    table.Add({CmdGrapplingOn, "CmdGrapplingOn", cmd, {pos}});
    table.Add({CmdGrapplingOff, "CmdGrapplingOff", cmd, {}});
    table.Add({CmdGoalPass, "CmdGoalPass", cmd, {FloatArg("fRaceTime", 0.0f, 10000.0f)}});
    table.Add({CmdDie, "CmdDie", cmd, {}});
    table.Add({CmdSetRank, "CmdSetRank", cmd, {rank}});
    table.Add({RpcStartFly, "RpcStartFly", rpc, {}});
    table.Add({RpcGrapplingOn, "RpcGrapplingOn", rpc, {pos}});
    table.Add({RpcGrapplingOff, "RpcGrapplingOff", rpc, {}});
    table.Add({RpcStop, "RpcStop", rpc, {}});
    table.Add({RpcSetRank, "RpcSetRank", rpc, {rank}});

    table.Add(
        {RpcGameStarting,
         "RpcGameStarting",
         rpc,
         {PackedArg("nTotalBetGold", 0, MAX_GOLD), PackedArg("nPlayerCnt", 0, MAX_PLAYER_ID)}});
    // A race can end with no winner, so -1 is allowed besides the ids 0 to 16.
    table.Add({RpcGameEnd, "RpcGameEnd", rpc, {PackedArg("nPid", 0, MAX_PLAYER_ID, true)}});
    table.Add({RpcDisplayEveryoneBailed, "RpcDisplayEveryoneBailed", rpc, {}});

    table.AddClass({"sPlayer",
                    {StringArg("m_strUserName", MAX_NAME_BYTES), IntArg("m_nEquipCharNo", -1, 99),
                     StringArg("m_strCountryCode", MAX_COUNTRY_BYTES), BoolArg("m_bReadyLobby"),
                     IntArg("m_nBetGold", 0, MAX_GOLD), BoolArg("m_Initialized"),
                     IntArg("m_PlayerId", 0, MAX_PLAYER_ID)}});
    // s_nPlayerId starts its range at -1 for "no player", while m_PlayerId of sPlayer starts at 0.
    table.AddClass({"sTekko",
                    {FloatArg("s_fRaceTime", 0.0f, 10000.0f), BoolArg("s_bDead"),
                     IntArg("s_nPlayerId", -1, MAX_PLAYER_ID)}});
    table.AddClass(
        {"sGameManager", {IntArg("m_nTotalBetGold", 0, MAX_GOLD), BoolArg("m_bGameIsFinished")}});
}
