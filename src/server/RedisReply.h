// Reading the replies of Redis scripts, for the stores' own code.
#pragma once

#include <hiredis.h>

#include <charconv>
#include <string>

namespace server {

// A reply's text; empty when it is not a string.
inline std::string ReplyText(const redisReply* reply) {
    return reply->type == REDIS_REPLY_STRING ? std::string(reply->str, reply->len) : std::string();
}

// A reply's number, from an integer or a decimal string; 0 otherwise.
template <class T>
T ReplyNumber(const redisReply* reply) {
    T value{};
    if (reply->type == REDIS_REPLY_INTEGER) return static_cast<T>(reply->integer);
    if (reply->type == REDIS_REPLY_STRING) {
        std::from_chars(reply->str, reply->str + reply->len, value);
    }
    return value;
}

}  // namespace server
