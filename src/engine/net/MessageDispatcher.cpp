/*
 * Offers a decoded message to the object's behaviours in their order and gives its arguments to
 * the first one with a handler for the message's id. A message that finds no handler ends in Drop,
 * with its name and the object's id and template in the log line.
 */
#include "engine/net/MessageDispatcher.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"

namespace engine::net {

void MessageDispatcher::Dispatch(NetworkIdentity& identity, const DecodedMessage& message,
                                 const std::string& from) {
    for (NetworkBehaviour* behaviour : identity.Behaviours()) {
        if (const MessageHandler* handler = behaviour->FindHandler(message.decl->id)) {
            (*handler)(message.args);
            return;
        }
    }
    Drop(from, fmt::format("{}: nothing on {} ({}) handles it", message.decl->name,
                           identity.NetId(), identity.TemplateName()));
}

void MessageDispatcher::Drop(const std::string& from, const std::string& why) {
    Log::Warning("# Net: dropped a message from {}: {}", from, why);
}

}  // namespace engine::net
