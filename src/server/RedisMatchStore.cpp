/*
 * Keeps matches in Redis, with one Lua script for each operation, so that a check and the change
 * that depends on it cannot be split by another server's command. A match is a hash of its fields
 * plus a hash from node to token hash, and both expire together. A sorted set per name holds the
 * open matches in order of creation; the scripts that change room or listing update it as their
 * last steps. Simple operations go through RunOnMatch, while List, Join and Access unpack array
 * replies themselves.
 */
#include "server/RedisMatchStore.h"

#include "server/RedisReply.h"

namespace server {

namespace {

// Each script that changes how many nodes a match has, or whether it is listed, ends by
// putting the match into its room's set of open matches or taking it out, so that listing
// reads only open matches.
const std::string kPlaceInRoom = R"lua(
local function placeInRoom(key, id)
  local m = redis.call('HMGET', key, 'name', 'size', 'nodes', 'listed', 'created')
  local room = 'tekko:room:' .. m[1]
  if m[4] == '1' and tonumber(m[3]) < tonumber(m[2]) then
    redis.call('ZADD', room, m[5], id)
  else
    redis.call('ZREM', room, id)
  end
end
)lua";

// A room's set lives at least as long as its longest-lived match, and goes some time after
// the last one: names nobody lists again leave nothing behind.
const std::string kKeepRoom = R"lua(
local function keepRoom(name, ttl)
  local room = 'tekko:room:' .. name
  if redis.call('PTTL', room) < tonumber(ttl) then redis.call('PEXPIRE', room, ttl) end
end
)lua";

// KEYS: match, nodes. ARGV: id, name, size, listed, host address, host port, host node,
// host token hash, expiry in ms.
const std::string kCreate = kPlaceInRoom + kKeepRoom + R"lua(
if redis.call('EXISTS', KEYS[1]) == 1 then return 0 end
-- A sequence rather than the time: matches made in the same millisecond keep their order.
local created = redis.call('INCR', 'tekko:sequence')
redis.call('HSET', KEYS[1], 'name', ARGV[2], 'size', ARGV[3], 'listed', ARGV[4],
  'host_address', ARGV[5], 'host_port', ARGV[6], 'host_node', ARGV[7], 'host_token', ARGV[8],
  'nodes', 1, 'created', created)
redis.call('HSET', KEYS[2], ARGV[7], ARGV[8])
redis.call('PEXPIRE', KEYS[1], ARGV[9])
redis.call('PEXPIRE', KEYS[2], ARGV[9])
placeInRoom(KEYS[1], ARGV[1])
keepRoom(ARGV[2], ARGV[9])
return 1
)lua";

// KEYS: room. ARGV: matches to skip, matches wanted. Answers id, size, nodes of each match;
// members whose match has expired are taken out on the way.
const std::string kList = R"lua(
local skip, want = tonumber(ARGV[1]), tonumber(ARGV[2])
local out, stale, at = {}, {}, 0
while #out < want * 3 do
  local ids = redis.call('ZRANGE', KEYS[1], at, at + 63)
  if #ids == 0 then break end
  at = at + #ids
  for _, id in ipairs(ids) do
    local m = redis.call('HMGET', 'tekko:match:' .. id, 'size', 'nodes')
    if not m[1] then
      stale[#stale + 1] = id
    elseif skip > 0 then
      skip = skip - 1
    elseif #out < want * 3 then
      out[#out + 1] = id
      out[#out + 1] = m[1]
      out[#out + 1] = m[2]
    end
  end
end
for _, id in ipairs(stale) do redis.call('ZREM', KEYS[1], id) end
return out
)lua";

// ARGV: id, node, token hash. Answers {0} (not listed or gone), {1} (full) or
// {2, host address, host port}.
const std::string kJoin = kPlaceInRoom + R"lua(
local m = redis.call('HMGET', KEYS[1], 'listed', 'size', 'nodes', 'host_address', 'host_port')
if m[1] ~= '1' then return {0} end
if tonumber(m[3]) >= tonumber(m[2]) then return {1} end
if redis.call('HSETNX', KEYS[2], ARGV[2], ARGV[3]) == 0 then return {1} end
redis.call('HINCRBY', KEYS[1], 'nodes', 1)
placeInRoom(KEYS[1], ARGV[1])
return {2, m[4], m[5]}
)lua";

// ARGV: id, node. Answers {0} (gone) or {1, host node, host token hash, node token hash}.
const std::string kAccess = R"lua(
local m = redis.call('HMGET', KEYS[1], 'host_node', 'host_token')
if not m[1] then return {0} end
return {1, m[1], m[2], redis.call('HGET', KEYS[2], ARGV[2])}
)lua";

// ARGV: id, node.
const std::string kDropNode = kPlaceInRoom + R"lua(
if redis.call('EXISTS', KEYS[1]) == 0 then return 0 end
if redis.call('HDEL', KEYS[2], ARGV[2]) == 0 then return 0 end
redis.call('HINCRBY', KEYS[1], 'nodes', -1)
placeInRoom(KEYS[1], ARGV[1])
return 1
)lua";

// ARGV: id, listed (1 or 0).
const std::string kSetListed = kPlaceInRoom + R"lua(
if redis.call('EXISTS', KEYS[1]) == 0 then return 0 end
redis.call('HSET', KEYS[1], 'listed', ARGV[2])
placeInRoom(KEYS[1], ARGV[1])
return 1
)lua";

// ARGV: id.
const std::string kDestroy = R"lua(
local name = redis.call('HGET', KEYS[1], 'name')
if not name then return 0 end
redis.call('ZREM', 'tekko:room:' .. name, ARGV[1])
redis.call('DEL', KEYS[1], KEYS[2])
return 1
)lua";

// ARGV: id, expiry in ms.
const std::string kRefresh = kKeepRoom + R"lua(
if redis.call('PEXPIRE', KEYS[1], ARGV[2]) == 0 then return 0 end
redis.call('PEXPIRE', KEYS[2], ARGV[2])
keepRoom(redis.call('HGET', KEYS[1], 'name'), ARGV[2])
return 1
)lua";

// The scripts rely on this order: KEYS[1] is the match hash and KEYS[2] its nodes. Id 7 gives
// "tekko:match:7" and "tekko:nodes:7"; kList builds the first form itself, so the two must agree.
// Ids stay decimal text throughout the scripts, because a Lua number in Redis is a double and
// would round large 64-bit ids.
std::vector<std::string> MatchKeys(std::uint64_t id) {
    const std::string text = std::to_string(id);
    return {"tekko:match:" + text, "tekko:nodes:" + text};
}

}  // namespace

std::unique_ptr<RedisMatchStore> RedisMatchStore::Open(const std::string& host, int port,
                                                       std::chrono::milliseconds expiry,
                                                       std::string& error) {
    std::unique_ptr<RedisClient> redis = RedisClient::Open(host, port, error);
    if (!redis) return nullptr;
    return std::unique_ptr<RedisMatchStore>(new RedisMatchStore(std::move(redis), expiry));
}

RedisMatchStore::RedisMatchStore(std::unique_ptr<RedisClient> redis,
                                 std::chrono::milliseconds expiry)
    : m_redis(std::move(redis)), m_expiry(expiry) {}

RedisMatchStore::~RedisMatchStore() = default;

std::string RedisMatchStore::Describe() const {
    return m_redis->Describe();
}

// Serves the scripts that answer 1 for success and 0 for a refusal. A null reply becomes Failed,
// and a 0 becomes Missing, whatever the script's reason for refusing was.
StoreStatus RedisMatchStore::RunOnMatch(const std::string& script, std::uint64_t id,
                                        std::vector<std::string> args) {
    // The scripts expect the id as ARGV[1], so the caller's first argument arrives as ARGV[2].
    args.insert(args.begin(), std::to_string(id));
    const RedisClient::Reply reply = m_redis->Run(script, MatchKeys(id), args);
    if (!reply) return StoreStatus::Failed;
    return reply->type == REDIS_REPLY_INTEGER && reply->integer == 1 ? StoreStatus::Done
                                                                     : StoreStatus::Missing;
}

StoreStatus RedisMatchStore::Create(const NewMatch& match) {
    // The order here is the script's ARGV[2] to ARGV[9]. The host is written as the first entry of
    // the nodes hash and counted, so a new match of size 2 has room for one joiner.
    const StoreStatus status = RunOnMatch(
        kCreate, match.id,
        {match.name, std::to_string(match.size), match.listed ? "1" : "0", match.hostAddress,
         std::to_string(match.hostPort), std::to_string(match.hostNode), match.hostTokenHash,
         std::to_string(m_expiry.count())});
    // The script refuses only when the id exists already, which RunOnMatch reports as Missing; for
    // a creation that has to read as Failed.
    return status == StoreStatus::Done ? status : StoreStatus::Failed;
}

std::optional<std::vector<MatchSummary>> RedisMatchStore::List(const std::string& name, int page,
                                                               int pageSize) {
    // Pages count from 0: page 2 of size 20 skips 40 matches and wants 20. The product is widened
    // to 64 bits first, so a large page number does not overflow int. The script does not count
    // expired matches as skipped, and it removes them only after its scan, since removing them
    // earlier would shift the indexes it reads by.
    const RedisClient::Reply reply =
        m_redis->Run(kList, {"tekko:room:" + name},
                     {std::to_string(std::int64_t{page} * pageSize), std::to_string(pageSize)});
    // A name without open matches gives an empty array and so an empty list; nothing is returned
    // only for a failure.
    if (!reply || reply->type != REDIS_REPLY_ARRAY) return std::nullopt;
    std::vector<MatchSummary> matches;
    // Each match is three elements: id, size and nodes. The name is not among them, as every match
    // in this room has the one asked for.
    for (std::size_t i = 0; i + 2 < reply->elements; i += 3) {
        matches.push_back({ReplyNumber<std::uint64_t>(reply->element[i]), name,
                           ReplyNumber<int>(reply->element[i + 1]),
                           ReplyNumber<int>(reply->element[i + 2])});
    }
    return matches;
}

JoinResult RedisMatchStore::Join(std::uint64_t id, std::uint64_t node,
                                 const std::string& tokenHash) {
    JoinResult result;
    // Testing for room and adding the node happen in one script, so of two joins for the last
    // place the second already sees the raised count. That same script takes a match that has just
    // filled up out of its room's set.
    const RedisClient::Reply reply =
        m_redis->Run(kJoin, MatchKeys(id), {std::to_string(id), std::to_string(node), tokenHash});
    // The result still holds its initial Failed here, and also when a success reply below is too
    // short.
    if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements == 0) return result;
    switch (ReplyNumber<int>(reply->element[0])) {
        case 0:
            result.status = StoreStatus::Missing;
            break;
        // The script also answers 1 when the node id is already in the match; it then leaves the
        // stored token hash and the count as they were.
        case 1:
            result.status = StoreStatus::Full;
            break;
        default:
            if (reply->elements < 3) return result;
            result.status = StoreStatus::Done;
            result.hostAddress = ReplyText(reply->element[1]);
            result.hostPort = ReplyNumber<int>(reply->element[2]);
    }
    return result;
}

MatchAccess RedisMatchStore::Access(std::uint64_t id, std::uint64_t node) {
    MatchAccess access;
    const RedisClient::Reply reply =
        m_redis->Run(kAccess, MatchKeys(id), {std::to_string(id), std::to_string(node)});
    if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements == 0) return access;
    // An expired or destroyed match has no host_node field, which the script turns into a lone 0.
    if (ReplyNumber<int>(reply->element[0]) == 0) {
        access.status = StoreStatus::Missing;
        return access;
    }
    if (reply->elements < 3) return access;
    access.status = StoreStatus::Done;
    access.hostNode = ReplyNumber<std::uint64_t>(reply->element[1]);
    access.hostTokenHash = ReplyText(reply->element[2]);
    // For a node that is not in the match the script's last element is nil rather than a string.
    // nodeTokenHash then stays unset, which differs from holding an empty hash, and the status is
    // still Done.
    if (reply->elements > 3 && reply->element[3]->type == REDIS_REPLY_STRING) {
        access.nodeTokenHash = ReplyText(reply->element[3]);
    }
    return access;
}

// Missing covers both a match that is gone and a node that is not in it. The count goes down only
// if the node was really removed, so dropping it twice cannot free two places. A full match that
// is still listed returns to its room's set.
StoreStatus RedisMatchStore::DropNode(std::uint64_t id, std::uint64_t node) {
    return RunOnMatch(kDropNode, id, {std::to_string(node)});
}

// Unlisting takes the match out of its room's set but keeps its nodes. Listing it again restores
// its old place, because the set is scored by the creation counter; a full match stays out until a
// node leaves.
StoreStatus RedisMatchStore::SetListed(std::uint64_t id, bool listed) {
    return RunOnMatch(kSetListed, id, {listed ? "1" : "0"});
}

// The script reads the name before deleting the hash, as it needs the name to find the room's set
// that still holds the id.
StoreStatus RedisMatchStore::Destroy(std::uint64_t id) {
    return RunOnMatch(kDestroy, id, {});
}

// Restarts the full expiry time on both of the match's hashes, and lengthens the room's set if it
// would go sooner. A match that has already expired answers Missing and is not brought back.
StoreStatus RedisMatchStore::Refresh(std::uint64_t id) {
    return RunOnMatch(kRefresh, id, {std::to_string(m_expiry.count())});
}

}  // namespace server
