// Hands a received command or RPC to the behaviour of its object that handles it, and words
// the one log line that every refused message gets.
#pragma once

#include <string>

#include "engine/net/MessageCodec.h"

namespace engine::net {

class NetworkIdentity;

class MessageDispatcher {
  public:
    // from names the sender in the log line when nothing handles the message.
    static void Dispatch(NetworkIdentity& identity, const DecodedMessage& message,
                         const std::string& from);
    static void Drop(const std::string& from, const std::string& why);
};

}  // namespace engine::net
