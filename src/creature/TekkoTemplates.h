// The creature templates, one per character of the character table ("Tekko_1".."Tekko_9"),
// and the rope's fastening mark ("GrapMark") and falling rope ("GrapRope").
#pragma once

namespace engine {
class GameObject;
class TemplateRegistry;
}  // namespace engine

// How many characters have a creature template.
inline constexpr int TEKKO_CHAR_COUNT = 9;
// The layer of every part of a creature; the game has it collide with everything but itself.
inline constexpr const char* TEKKO_LAYER = "Tekko";

void RegisterTekkoTemplates(engine::TemplateRegistry& templates);

// The creature of a character without its role: the ragdoll, its poses, rope, aim line,
// sound and effects, and a configured Tekko. The templates add the single-player role; a
// caller with another role adds its own before the tree wakes.
void BuildTekkoBody(engine::GameObject& root, int nCharNo);
