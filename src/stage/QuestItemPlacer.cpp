/*
 * Instances are made under the next point and their local position is zeroed, so that an offset in
 * the template does not shift them.
 */
#include "stage/QuestItemPlacer.h"

#include "engine/core/Engine.h"

bool QuestItemPlacer::AddItem(const std::string& templateName) {
    if (m_nNext >= m_points.size()) return false;
    engine::Engine& engine = engine::Engine::Current();
    if (templateName.empty() || !engine.Templates().Has(templateName)) return true;
    engine::GameObject* item = engine.Instantiate(templateName, m_points[m_nNext]);
    if (item != nullptr) item->transform().LocalPosition({0.0f, 0.0f, 0.0f});
    ++m_nNext;
    return m_nNext < m_points.size();
}
