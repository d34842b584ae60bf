/*
 * Numbers networked objects, looks them up by net id and turns their state into bytes and back. On
 * the server, Register checks an object, gives it an id and queues that id; EncodeSpawn then
 * writes its whole state for one connection, and FlushFields writes only what changed since the
 * last flush. On a client, BuildSpawned makes the copy and reads the state in the order
 * EncodeSpawn wrote it. Both sides run CheckDeclarations before an object enters m_objects, and
 * the later indexing of fields and slots relies on that.
 */
#include "engine/net/NetObjectRegistry.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/EngineMessages.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkTransform.h"

namespace engine::net {

// Gives nullptr for an unknown id and also for an entry whose Ref is empty, so Contains can be
// true where this finds nothing.
NetworkIdentity* NetObjectRegistry::Find(std::uint32_t netId) const {
    auto it = m_objects.find(netId);
    return it == m_objects.end() ? nullptr : it->second.Get();
}

std::vector<NetworkIdentity*> NetObjectRegistry::All() const {
    std::vector<NetworkIdentity*> out;
    for (const auto& [netId, identity] : m_objects)
        if (identity) out.push_back(identity.Get());
    return out;
}

// True also when the id has no entry or its Ref is empty. If a refused copy carries id 7 while
// another object holds 7, the result is false and the entry stays.
bool NetObjectRegistry::Forget(NetworkIdentity& identity) {
    const std::uint32_t netId = identity.NetId();
    // A copy refused at its spawn never took the id from the object that holds it.
    if (NetworkIdentity* holder = Find(netId); holder != nullptr && holder != &identity)
        return false;
    m_objects.erase(netId);
    return true;
}

void NetObjectRegistry::Clear() {
    m_objects.clear();
}

void NetObjectRegistry::DestroyAll() {
    // All returns a separate list, so entries may leave m_objects while the objects are being
    // destroyed.
    for (NetworkIdentity* identity : All()) engine::Destroy(&identity->gameObject());
    m_objects.clear();
}

// The behaviours' fields must be those their class declares, type for type: a delta is
// decoded through the declaration and stored into the fields.
std::string NetObjectRegistry::CheckDeclarations(const NetworkIdentity& identity) const {
    if (identity.Behaviours().size() > EngineMessages::kMaxBehaviours)
        return fmt::format("{} networked behaviours, more than {}", identity.Behaviours().size(),
                           EngineMessages::kMaxBehaviours);
    for (const NetworkBehaviour* behaviour : identity.Behaviours()) {
        const std::size_t count = behaviour->m_slots.size();
        const SyncClassDecl* decl = m_table.FindClass(behaviour->NetClass());
        // A class without fields needs no declaration; EncodeSpawn and ReadSpawnState treat it as
        // having an empty mask.
        if (decl == nullptr && count == 0) continue;
        if (decl == nullptr) return fmt::format("{} has no declared fields", behaviour->NetClass());
        // Equal counts let one index serve both the declaration's fields and the behaviour's
        // slots, which StoreFields uses without a range check.
        if (decl->fields.size() != count)
            return fmt::format("{} declares {} fields and has {}", behaviour->NetClass(),
                               decl->fields.size(), count);
        for (std::size_t i = 0; i < count; ++i)
            if (!MessageCodec::SameType(decl->fields[i], behaviour->m_slots[i]->Value()))
                return fmt::format("{}.{} is not of its declared type", behaviour->NetClass(),
                                   decl->fields[i].name);
    }
    return {};
}

// An id is used up only on success. With 7 as the next id, a failed declaration check sets the
// object back to 0 and leaves 7 for the next object, while a success returns 7 and moves on to 8.
// Numbering starts at 1 because 0 means not spawned, both in the identity and in the result.
std::uint32_t NetObjectRegistry::Register(GameObject& object, const std::string& templateName,
                                          int owner) {
    auto* identity = object.GetComponent<NetworkIdentity>();
    if (identity == nullptr) {
        Log::Error("# Net: {} has no NetworkIdentity to be spawned with", templateName);
        return 0;
    }
    if (identity->NetId() != 0) {
        Log::Error("# Net: {} is spawned already (net id {})", templateName, identity->NetId());
        return 0;
    }
    if (IsFull() || m_nNextNetId > EngineMessages::kMaxNetId) {
        Log::Error("# Net: {} not spawned: {} networked objects are alive", templateName,
                   m_objects.size());
        return 0;
    }
    identity->Bind(m_nNextNetId, templateName);
    if (std::string error = CheckDeclarations(*identity); !error.empty()) {
        Log::Error("# Net: {} not spawned: {}", templateName, error);
        identity->Bind(0, {});
        return 0;
    }
    const std::uint32_t netId = m_nNextNetId++;
    identity->m_nOwner = owner;
    m_objects[netId] = identity;
    // Only the id is queued, and Forget does not remove it here, so the object may be gone by the
    // time the queue is taken.
    m_unsentSpawns.push_back(netId);
    return netId;
}

// The swap empties the queue, so each entry is handed out once and objects registered while the
// caller works through the list wait for the next call.
std::vector<std::uint32_t> NetObjectRegistry::TakeUnsentSpawns() {
    std::vector<std::uint32_t> pending;
    pending.swap(m_unsentSpawns);
    return pending;
}

// Writes the spawn message, then a packed mask and the fields for each behaviour in list order.
// The authority and local player flags depend on the connection, so the bytes made for one client
// do not suit another. A failed field resets bytes, which ends the loop and yields an empty
// result.
std::vector<std::uint8_t> NetObjectRegistry::EncodeSpawn(
    NetworkIdentity& identity, const NetworkConnection& connection) const {
    std::uint32_t flags = 0;
    if (identity.OwnerConnection() == connection.Id()) flags |= EngineMessages::kFlagAuthority;
    if (connection.PlayerObject() == &identity.gameObject())
        flags |= EngineMessages::kFlagLocalPlayer;
    if (&identity.gameObject().GetScene() == &Engine::Current().PersistentScene())
        flags |= EngineMessages::kFlagPersistent;
    const Vector3 position = identity.transform().Position();
    std::string error;
    auto bytes =
        MessageCodec::Encode(*m_table.Find(EngineMessages::kSpawn), 0,
                             {identity.NetId(), identity.TemplateName(), flags,
                              Vector2{position.x, position.y}, identity.transform().Rotation()},
                             error);
    NetWriter writer;
    if (bytes) writer.Bytes({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    for (NetworkBehaviour* behaviour : identity.Behaviours()) {
        if (!bytes) break;
        const SyncClassDecl* decl = m_table.FindClass(behaviour->NetClass());
        const std::uint32_t mask = decl != nullptr ? MessageCodec::AllFieldsMask(*decl) : 0;
        // Written even when it is 0, because ReadSpawnState expects one mask per behaviour and
        // would otherwise take the next behaviour's mask for this one's.
        writer.Packed(mask);
        if (decl == nullptr) continue;
        FieldValues values;
        for (std::size_t i = 0; i < behaviour->m_slots.size(); ++i)
            values.emplace_back(static_cast<int>(i), behaviour->m_slots[i]->Value());
        if (!MessageCodec::EncodeFields(*decl, mask, values, writer, error)) bytes.reset();
    }
    if (!bytes) {
        Log::Error("# Net: spawn of {} not sent: {}", identity.TemplateName(), error);
        return {};
    }
    return writer.Take();
}

void NetObjectRegistry::FlushFields(
    NetworkIdentity& identity, const std::function<void(std::span<const std::uint8_t>)>& send) {
    const auto& behaviours = identity.Behaviours();
    for (std::size_t b = 0; b < behaviours.size(); ++b) {
        NetworkBehaviour& behaviour = *behaviours[b];
        const std::uint32_t mask = behaviour.m_nDirty;
        if (mask == 0) continue;
        // Cleared before encoding, so a value that cannot be encoded is reported once and not at
        // every flush; it is tried again only after the field is marked dirty again.
        behaviour.m_nDirty = 0;
        const SyncClassDecl* decl = m_table.FindClass(behaviour.NetClass());
        FieldValues values;
        // Mask 5 picks slots 0 and 2. The shift stays below 32 because AddClass limits the fields
        // and CheckDeclarations requires as many slots as fields.
        for (std::size_t i = 0; i < behaviour.m_slots.size(); ++i)
            if (mask & (1u << i))
                values.emplace_back(static_cast<int>(i), behaviour.m_slots[i]->Value());
        std::string error;
        auto head =
            MessageCodec::Encode(*m_table.Find(EngineMessages::kSyncFields), 0,
                                 {identity.NetId(), static_cast<std::uint32_t>(b), mask}, error);
        NetWriter writer;
        if (head) writer.Bytes({reinterpret_cast<const char*>(head->data()), head->size()});
        if (!head || decl == nullptr ||
            !MessageCodec::EncodeFields(*decl, mask, values, writer, error)) {
            Log::Error("# Net: fields of {} not sent: {}", behaviour.NetClass(), error);
            continue;
        }
        // The bytes belong to this round's writer, so send must use or copy them before it
        // returns.
        send(writer.Data());
    }
}

// The copy is checked and filled before it enters m_objects, so Find never returns one that was
// refused. Every refusal after Instantiate takes the common path that destroys the object and
// fills why.
GameObject* NetObjectRegistry::BuildSpawned(const DecodedMessage& message,
                                            std::span<const std::uint8_t> bytes, std::string& why) {
    const std::uint32_t netId = message.args.Packed(0);
    const std::string& templateName = message.args.String(1);
    const std::uint32_t flags = message.args.Packed(2);
    GameObject* object = engine::Instantiate(templateName);
    if (object == nullptr) {
        why = fmt::format("Spawn: no template {}", templateName);
        return nullptr;
    }
    auto* identity = object->GetComponent<NetworkIdentity>();
    std::string error;
    if (identity == nullptr) {
        error = fmt::format("{} has no NetworkIdentity", templateName);
    } else {
        identity->Bind(netId, templateName);
        error = CheckDeclarations(*identity);
    }
    if (error.empty()) {
        // The behaviours' state begins where the spawn message's own arguments end.
        NetReader reader(bytes.subspan(message.fieldsOffset));
        error = ReadSpawnState(*identity, reader);
    }
    if (!error.empty()) {
        // The id is taken back before the destruction, so the discarded copy no longer carries a
        // net id that another object may hold.
        if (identity != nullptr) identity->Bind(0, {});
        engine::Destroy(object);
        why = fmt::format("Spawn of {}: {}", templateName, error);
        return nullptr;
    }
    identity->m_bClientAuthority = (flags & EngineMessages::kFlagAuthority) != 0;
    identity->m_bLocalPlayer = (flags & EngineMessages::kFlagLocalPlayer) != 0;
    const Vector2 position = message.args.Vector(3);
    // Only x and y travel in the message; z stays as the template set it.
    object->transform().Position({position.x, position.y, object->transform().Position().z});
    object->transform().Rotation(message.args.Float(4));
    if (auto* sync = object->GetComponent<NetworkTransform>())
        sync->Receive(position, message.args.Float(4));
    if (flags & EngineMessages::kFlagPersistent) Engine::Current().DontDestroyOnLoad(*object);
    // This replaces any entry the id already has, so a caller that must keep an older object has
    // to test Contains beforehand.
    m_objects[netId] = identity;
    return object;
}

// The initial state: each behaviour's mask and fields, stored without hooks.
std::string NetObjectRegistry::ReadSpawnState(NetworkIdentity& identity, NetReader& reader) const {
    std::string error;
    // Stops at the first error. Behaviours read before it keep their values, which does no harm
    // because BuildSpawned then destroys the whole copy.
    for (std::size_t b = 0; error.empty() && b < identity.Behaviours().size(); ++b) {
        NetworkBehaviour& behaviour = *identity.Behaviours()[b];
        std::uint32_t mask = 0;
        const SyncClassDecl* decl = m_table.FindClass(behaviour.NetClass());
        FieldValues values;
        if (!reader.Packed(mask)) {
            error = fmt::format("no state for {}", behaviour.NetClass());
        } else if (decl == nullptr) {
            // Without a declaration the field types are unknown, so a mask other than 0 could be
            // neither decoded nor skipped.
            if (mask != 0) error = fmt::format("{} has no declared fields", behaviour.NetClass());
        } else if (MessageCodec::DecodeFields(*decl, mask, reader, values, error)) {
            StoreFields(behaviour, values, true);
        }
    }
    // Left-over bytes show that the two peers disagree about the object, for example when the
    // server wrote three behaviours and the template here has two.
    if (error.empty() && reader.Remaining() != 0)
        error = fmt::format("{} bytes after the last field", reader.Remaining());
    return error;
}

// Each index must be below the number of slots; that holds for values decoded through the
// declaration CheckDeclarations compared with this behaviour.
void NetObjectRegistry::StoreFields(NetworkBehaviour& behaviour, const FieldValues& values,
                                    bool bInitial) {
    for (auto& [i, value] : values) behaviour.m_slots[i]->Receive(value, bInitial);
}

}  // namespace engine::net
