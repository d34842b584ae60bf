// The play scenes' effect templates: the crash puff, water splash, coin and item pops
// ("Effect_Crash", "Effect_WaterSplash", "Effect_Coin", "Effect_Item"), and "EffectManager",
// which a play scene instantiates: the manager with its pools' root, the revival flash and
// the quest-complete marker.
#pragma once

namespace engine {
class TemplateRegistry;
}

void RegisterEffectTemplates(engine::TemplateRegistry& templates);
