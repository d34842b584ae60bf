/*
 * Lends each script run a Redis connection from a pool, opening a new one when none is idle. The
 * mutex guards only the idle list, so scripts of different threads wait on Redis at the same time.
 * A connection goes back to the pool after any reply, but is freed when no reply came.
 */
#include "server/RedisClient.h"

#include <hiredis.h>

#include "engine/core/Log.h"

namespace server {

namespace {

// Two seconds, used for connecting and again for each read or write afterwards.
constexpr timeval kTimeout{2, 0};

}  // namespace

std::unique_ptr<RedisClient> RedisClient::Open(const std::string& host, int port,
                                               std::string& error) {
    std::unique_ptr<RedisClient> client(new RedisClient(host, port));
    redisContext* context = client->Connect(error);
    if (context == nullptr) return nullptr;
    // The connection that proved the server reachable becomes the first idle one.
    client->m_idle.push_back(context);
    return client;
}

RedisClient::~RedisClient() {
    // Only idle connections are listed here, so no Run may be under way at this point.
    for (redisContext* context : m_idle) redisFree(context);
}

std::string RedisClient::Describe() const {
    return "redis " + m_strHost + ":" + std::to_string(m_nPort);
}

redisContext* RedisClient::Connect(std::string& error) const {
    redisContext* context = redisConnectWithTimeout(m_strHost.c_str(), m_nPort, kTimeout);
    if (context == nullptr || context->err != 0) {
        error = context != nullptr ? context->errstr : "out of memory";
        redisFree(context);
        return nullptr;
    }
    redisSetTimeout(context, kTimeout);
    return context;
}

RedisClient::Reply RedisClient::Run(const std::string& script, const std::vector<std::string>& keys,
                                    const std::vector<std::string>& args) {
    redisContext* context = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_idle.empty()) {
            context = m_idle.back();
            m_idle.pop_back();
        }
    }
    std::string error;
    if (context == nullptr) context = Connect(error);
    if (context == nullptr) {
        engine::Log::Error("## tekko-server: cannot reach {}: {}", Describe(), error);
        return Reply(nullptr, freeReplyObject);
    }
    const std::string nKeys = std::to_string(keys.size());
    // These are pointers into script, nKeys, keys and args, which must stay unchanged until the
    // command returns. The explicit lengths let a part contain zero bytes.
    std::vector<const char*> argv{"EVAL", script.c_str(), nKeys.c_str()};
    std::vector<std::size_t> lengths{4, script.size(), nKeys.size()};
    for (const auto* list : {&keys, &args}) {
        for (const std::string& part : *list) {
            argv.push_back(part.data());
            lengths.push_back(part.size());
        }
    }
    Reply reply(static_cast<redisReply*>(redisCommandArgv(context, static_cast<int>(argv.size()),
                                                          argv.data(), lengths.data())),
                freeReplyObject);
    // After a null reply hiredis cannot use the context again, so it is freed instead of pooled,
    // once its error text is logged.
    if (!reply) {
        engine::Log::Error("## tekko-server: {} failed: {}", Describe(), context->errstr);
        redisFree(context);
        return reply;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_idle.push_back(context);
    }
    // A script error leaves the connection usable, so it is already back in the pool; the caller
    // just sees null.
    if (reply->type == REDIS_REPLY_ERROR) {
        engine::Log::Error("## tekko-server: {} answered: {}", Describe(),
                           std::string_view(reply->str, reply->len));
        reply.reset();
    }
    return reply;
}

}  // namespace server
