/*
 * Runs one Lua script per operation through its RedisClient and turns the reply into the store's
 * result types. A standing is a pair of keys that must change together: a sorted set that gives
 * the order, and a hash that names each player's current member in it. Reporting a value updates
 * the all-time pair and the week's pair in one script. Paging and single lookups read one pair and
 * unpack the value and player id from the member's text. Sign-in writes the player hash from which
 * both of those reads take the name.
 */
#include "server/RedisBoardStore.h"

#include <charconv>
#include <string_view>

#include "server/RedisReply.h"

namespace server {

namespace {

// A week's standing is no longer asked for once the week is over; its keys stay about as long
// as the embedded store keeps its rows.
constexpr std::int64_t kWeekKeepMs = 3LL * 7 * 24 * 3600 * 1000;
// Must match the width of '%020d' in kReport, which puts a member's first colon at index 20. Redis
// orders equal scores by comparing the members' bytes, and only with zero padding does counter 9
// sort before counter 10.
constexpr std::size_t kReachedDigits = 20;

// KEYS: player. Answers the token hash, or nil for a player never signed in.
const std::string kPlayer = R"lua(
return redis.call('HGET', KEYS[1], 'token')
)lua";

// KEYS: player. ARGV: name, token hash, the token hash expected now ('' for a new player).
const std::string kSignIn = R"lua(
if (redis.call('HGET', KEYS[1], 'token') or '') ~= ARGV[3] then return 0 end
redis.call('HSET', KEYS[1], 'name', ARGV[1], 'token', ARGV[2])
return 1
)lua";

// KEYS: all-time set and rows, week set and rows. ARGV: player, rank key, value, the week's
// keep time in ms. Answers {kept (1 or 0), all-time rank}.
const std::string kReport = R"lua(
local key = tonumber(ARGV[2])
local member = string.format('%020d', redis.call('INCR', 'tekko:reached')) .. ':' .. ARGV[3] ..
  ':' .. ARGV[1]
local kept = 0
for i = 1, 3, 2 do
  local old = redis.call('HGET', KEYS[i + 1], ARGV[1])
  if not old or key < tonumber(redis.call('ZSCORE', KEYS[i], old)) then
    if old then redis.call('ZREM', KEYS[i], old) end
    redis.call('ZADD', KEYS[i], ARGV[2], member)
    redis.call('HSET', KEYS[i + 1], ARGV[1], member)
    kept = 1
  end
end
redis.call('PEXPIRE', KEYS[3], ARGV[4])
redis.call('PEXPIRE', KEYS[4], ARGV[4])
return {kept, redis.call('ZRANK', KEYS[1], redis.call('HGET', KEYS[2], ARGV[1])) + 1}
)lua";

// KEYS: set. ARGV: first and last index. Answers member, name of each row.
const std::string kPage = R"lua(
local out = {}
for _, member in ipairs(redis.call('ZRANGE', KEYS[1], ARGV[1], ARGV[2])) do
  local player = string.match(member, '^%d+:%-?%d+:(.*)$')
  out[#out + 1] = member
  out[#out + 1] = redis.call('HGET', 'tekko:player:' .. player, 'name') or ''
end
return out
)lua";

// KEYS: set, rows. ARGV: player. Answers {} without a row, else {rank, member, name}.
const std::string kEntry = R"lua(
local member = redis.call('HGET', KEYS[2], ARGV[1])
if not member then return {} end
return {redis.call('ZRANK', KEYS[1], member) + 1, member,
  redis.call('HGET', 'tekko:player:' .. ARGV[1], 'name') or ''}
)lua";

// kPage and kEntry spell this prefix out themselves, so a change here has to be made there too.
std::string PlayerKey(const std::string& playerId) {
    return "tekko:player:" + playerId;
}

// Names the sorted set; Report and Entry append ":rows" for its hash. A board "speed" gives
// "tekko:board:speed:all" for kAllTime and "tekko:board:speed:week:2900" for period 2900.
std::string StandingKey(const Board& board, std::int64_t period) {
    return "tekko:board:" + board.id + ":" +
           (period == kAllTime ? std::string("all") : "week:" + std::to_string(period));
}

// The lowest key ranks first, so where higher is better 3500 becomes -3500 and comes ahead of
// -3400. The key only orders the rows: the value handed back is read from the member.
std::int64_t RankKey(const Board& board, std::int64_t value) {
    return board.higherIsBetter ? -value : value;
}

// The entry of a member "<reached>:<value>:<player id>"; nothing when it is not one.
std::optional<BoardEntry> MemberEntry(std::string_view member, std::int64_t rank,
                                      std::string name) {
    // Counter 7, value -35 and player "bob" make "00000000000000000007:-35:bob", which leaves
    // "-35:bob" as rest. The size is tested first so that index 20 exists.
    if (member.size() <= kReachedDigits + 1 || member[kReachedDigits] != ':') return std::nullopt;
    const std::string_view rest = member.substr(kReachedDigits + 1);
    // Only this colon splits the rest, so a player id that contains colons comes back whole.
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + colon, value);
    // The number must fill the text up to the colon: "12x" stops early and an empty value is an
    // error, and either rejects the member.
    if (ec != std::errc() || end != rest.data() + colon) return std::nullopt;
    return BoardEntry{rank, value, std::string(rest.substr(colon + 1)), std::move(name)};
}

}  // namespace

std::unique_ptr<RedisBoardStore> RedisBoardStore::Open(const std::string& host, int port,
                                                       std::string& error) {
    std::unique_ptr<RedisClient> redis = RedisClient::Open(host, port, error);
    if (!redis) return nullptr;
    return std::unique_ptr<RedisBoardStore>(new RedisBoardStore(std::move(redis)));
}

PlayerRecord RedisBoardStore::Player(const std::string& playerId) {
    const RedisClient::Reply reply = m_redis->Run(kPlayer, {PlayerKey(playerId)}, {});
    if (!reply) return {};
    // A player without a token comes back as a nil reply, which is an answer; a null reply means
    // that the script did not succeed.
    if (reply->type != REDIS_REPLY_STRING) return {StoreStatus::Missing, {}};
    return {StoreStatus::Done, ReplyText(reply.get())};
}

StoreStatus RedisBoardStore::SignIn(const std::string& playerId, const std::string& name,
                                    const std::string& tokenHash, const std::string& previousHash) {
    const RedisClient::Reply reply =
        m_redis->Run(kSignIn, {PlayerKey(playerId)}, {name, tokenHash, previousHash});
    if (!reply) return StoreStatus::Failed;
    // Missing here means that the stored hash was not previousHash. Comparing and writing in one
    // script stops a second sign-in that expects the same old hash from overwriting a new one.
    return ReplyNumber<int>(reply.get()) == 1 ? StoreStatus::Done : StoreStatus::Missing;
}

ReportResult RedisBoardStore::Report(const Board& board, std::int64_t week,
                                     const std::string& playerId, std::int64_t value) {
    const std::string all = StandingKey(board, kAllTime);
    const std::string weekly = StandingKey(board, week);
    // The script steps through the keys in pairs, set then rows, so this order is fixed. The value
    // travels twice: as the rank key for the score, and unchanged for the member.
    const RedisClient::Reply reply =
        m_redis->Run(kReport, {all, all + ":rows", weekly, weekly + ":rows"},
                     {playerId, std::to_string(RankKey(board, value)), std::to_string(value),
                      std::to_string(kWeekKeepMs)});
    if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements != 2) return {};
    // The first element is 1 when either standing took the value; an equal value does not replace
    // the old row, which keeps its earlier place. The rank is always the all-time one, of the row
    // held there after the report.
    return {StoreStatus::Done, ReplyNumber<int>(reply->element[0]) == 1,
            ReplyNumber<std::int64_t>(reply->element[1])};
}

std::optional<std::vector<BoardEntry>> RedisBoardStore::Page(const Board& board,
                                                             std::int64_t period, std::int64_t from,
                                                             int size) {
    // Ranks count from 1, while ZRANGE counts from 0 and includes both ends: from 11 with size 10
    // asks for indexes 10 to 19.
    const RedisClient::Reply reply =
        m_redis->Run(kPage, {StandingKey(board, period)},
                     {std::to_string(from - 1), std::to_string(from - 1 + size - 1)});
    if (!reply || reply->type != REDIS_REPLY_ARRAY) return std::nullopt;
    std::vector<BoardEntry> entries;
    for (std::size_t i = 0; i + 1 < reply->elements; i += 2) {
        // Each row is two elements, so with from 11 the pair at i = 4 gets rank 13.
        auto entry =
            MemberEntry(ReplyText(reply->element[i]), from + static_cast<std::int64_t>(i / 2),
                        ReplyText(reply->element[i + 1]));
        // One unreadable member fails the whole page; skipping it would leave a gap in the ranks.
        if (!entry) return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

EntryResult RedisBoardStore::Entry(const Board& board, std::int64_t period,
                                   const std::string& playerId) {
    const std::string standing = StandingKey(board, period);
    // Rank and member are read in one script, so a report in between cannot pair a new rank with
    // an old member.
    const RedisClient::Reply reply =
        m_redis->Run(kEntry, {standing, standing + ":rows"}, {playerId});
    if (!reply || reply->type != REDIS_REPLY_ARRAY) return {};
    if (reply->elements == 0) return {StoreStatus::Done, std::nullopt};
    if (reply->elements != 3) return {};
    auto entry =
        MemberEntry(ReplyText(reply->element[1]), ReplyNumber<std::int64_t>(reply->element[0]),
                    ReplyText(reply->element[2]));
    if (!entry) return {};
    return {StoreStatus::Done, std::move(entry)};
}

}  // namespace server
