#include "engine/net/MessageTable.h"

#include "engine/core/Log.h"

namespace engine::net {

bool MessageTable::Add(MessageSpec spec) {
    if (m_messages.contains(spec.id)) {
        Log::Error("# Net: message id 0x{:08X} of {} is already declared as {}", spec.id, spec.name,
                   m_messages.at(spec.id).name);
        return false;
    }
    const std::uint32_t id = spec.id;
    m_messages.emplace(id, std::move(spec));
    return true;
}

bool MessageTable::AddClass(SyncClassSpec spec) {
    if (spec.fields.size() > 32) {
        Log::Error("# Net: {} declares {} synchronised fields; at most 32 fit the dirty bits",
                   spec.className, spec.fields.size());
        return false;
    }
    if (m_classes.contains(spec.className)) {
        Log::Error("# Net: synchronised class {} is already declared", spec.className);
        return false;
    }
    std::string name = spec.className;
    m_classes.emplace(std::move(name), std::move(spec));
    return true;
}

const MessageSpec* MessageTable::Find(std::uint32_t id) const {
    auto it = m_messages.find(id);
    return it == m_messages.end() ? nullptr : &it->second;
}

const SyncClassSpec* MessageTable::FindClass(const std::string& className) const {
    auto it = m_classes.find(className);
    return it == m_classes.end() ? nullptr : &it->second;
}

}  // namespace engine::net
