/*
 * Fills a template registry with the builders for the objects of an online race. The names come
 * from constants in SyncManager and sTekko, and SyncManager::BuildTemplate refers to the same
 * names, so a template renamed or dropped here must change there too.
 */
#include "multi/MultiTemplates.h"

#include <fmt/format.h>

#include "creature/TekkoTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkTransform.h"
#include "multi/SyncManager.h"
#include "multi/sGameManager.h"
#include "multi/sPlayer.h"
#include "multi/sTekko.h"

void RegisterMultiTemplates(engine::TemplateRegistry& templates) {
    templates.Register(SyncManager::TEMPLATE, SyncManager::BuildTemplate);
    templates.Register(SyncManager::PLAYER_TEMPLATE, [](engine::GameObject& root) {
        root.AddComponent<engine::net::NetworkIdentity>();
        root.AddComponent<sPlayer>();
    });
    templates.Register(SyncManager::GAME_MANAGER_TEMPLATE, [](engine::GameObject& root) {
        root.AddComponent<engine::net::NetworkIdentity>();
        root.AddComponent<sGameManager>();
    });
    // The range must match the spawnable loop in SyncManager::BuildTemplate, which builds its
    // names the same way: number 3 gives "sTekko_3". Each builder captures its own copy of nChar.
    for (int nChar = 1; nChar <= TEKKO_CHAR_COUNT; ++nChar) {
        templates.Register(fmt::format("{}{}", sTekko::TEMPLATE_PREFIX, nChar),
                           [nChar](engine::GameObject& root) {
                               root.AddComponent<engine::net::NetworkIdentity>();
                               BuildTekkoBody(root, nChar);
                               root.AddComponent<sTekko>();
                               root.AddComponent<engine::net::NetworkTransform>()->SendInterval(
                                   sTekko::SEND_INTERVAL);
                           });
    }
}
