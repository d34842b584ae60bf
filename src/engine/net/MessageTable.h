// The messages and synchronised classes this peer knows, by id and by class name: the
// engine's own control messages and whatever tables the game registers.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/net/WireFormat.h"

namespace engine::net {

class MessageTable {
  public:
    // False, with an error line, when the id (or class name) is already taken: two
    // declarations of one id would make the wire ambiguous.
    bool Add(MessageDecl decl);
    bool AddClass(SyncClassDecl decl);

    const MessageDecl* Find(std::uint32_t id) const;
    const SyncClassDecl* FindClass(const std::string& className) const;

  private:
    std::unordered_map<std::uint32_t, MessageDecl> m_messages;
    std::unordered_map<std::string, SyncClassDecl> m_classes;
};

}  // namespace engine::net
