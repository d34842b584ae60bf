// The background of each theme, built in code from the theme's colours: a sky, far hills, a
// near row and, where it suits, a drifting layer of clouds or bubbles.
#pragma once

namespace engine {
class TemplateRegistry;
}

// Registers "BackGround_1" to "BackGround_5", code templates like the managers.
void RegisterBackGroundTemplates(engine::TemplateRegistry& templates);
