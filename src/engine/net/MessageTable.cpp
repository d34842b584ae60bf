/*
 * Keeps two lookup tables, messages by id and synchronised classes by name. Adding refuses a key
 * already present, so the first declaration stays; looking up gives a pointer into the table, or
 * nullptr for an unknown key.
 */
#include "engine/net/MessageTable.h"

#include "engine/core/Log.h"

namespace engine::net {

bool MessageTable::Add(MessageDecl decl) {
    if (m_messages.contains(decl.id)) {
        Log::Error("# Net: message id 0x{:08X} of {} is already declared as {}", decl.id, decl.name,
                   m_messages.at(decl.id).name);
        return false;
    }
    // The id is copied first because decl is moved from in the same call that needs the key.
    const std::uint32_t id = decl.id;
    m_messages.emplace(id, std::move(decl));
    return true;
}

bool MessageTable::AddClass(SyncClassDecl decl) {
    // Field i is marked by bit i of a 32-bit mask, so index 31 is the last usable one.
    if (decl.fields.size() > 32) {
        Log::Error("# Net: {} declares {} synchronised fields; at most 32 fit the dirty bits",
                   decl.className, decl.fields.size());
        return false;
    }
    if (m_classes.contains(decl.className)) {
        Log::Error("# Net: synchronised class {} is already declared", decl.className);
        return false;
    }
    std::string name = decl.className;
    m_classes.emplace(std::move(name), std::move(decl));
    return true;
}

const MessageDecl* MessageTable::Find(std::uint32_t id) const {
    auto it = m_messages.find(id);
    return it == m_messages.end() ? nullptr : &it->second;
}

const SyncClassDecl* MessageTable::FindClass(const std::string& className) const {
    auto it = m_classes.find(className);
    return it == m_classes.end() ? nullptr : &it->second;
}

}  // namespace engine::net
