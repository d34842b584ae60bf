// The online race's templates: the connection manager ("SyncManager"), the network player
// ("sPlayer"), one race creature per character ("sTekko_1".."sTekko_9") and the race's
// referee ("sGameManager").
#pragma once

namespace engine {
class TemplateRegistry;
}

void RegisterMultiTemplates(engine::TemplateRegistry& templates);
