/*
 * Translates between typed values and message bytes, with the declarations as the only description
 * of the layout. The bytes carry no type tags, so both peers need the same declarations in the
 * same order, and Write and Read must stay mirror images of each other. Check guards both
 * directions: values pass it before they are written and after they are read. Encode and Decode
 * handle the id, the object id and the arguments, while EncodeFields and DecodeFields handle the
 * synchronised values, walking the mask from bit 0 upwards. The codec keeps no state between
 * calls.
 */
#include "engine/net/MessageCodec.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Utf8.h"

namespace engine::net {

namespace {

// Both limits are included. Each 32-bit integer and each float converts to double exactly, so one
// comparison serves the numeric types without rounding the value.
bool InRange(const ArgDecl& decl, double value) {
    return value >= decl.min && value <= decl.max;
}

std::string CheckFloat(const ArgDecl& decl, float value) {
    // Tested before the range, because an infinity would pass a declaration whose limit is itself
    // infinite. NaN would fail the range anyway, but this message names the real cause.
    if (!std::isfinite(value)) return fmt::format("{} is not a finite number", decl.name);
    if (!InRange(decl, value))
        return fmt::format("{} = {} is outside [{}, {}]", decl.name, value, decl.min, decl.max);
    return {};
}

bool ValidUtf8(const std::string& text) {
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                        text.size());
    // The loop ends only because a valid unit covers at least one byte. An empty text is valid.
    while (!bytes.empty()) {
        const Utf8Unit unit = DecodeUtf8(bytes);
        if (!unit.valid) return false;
        bytes = bytes.subspan(unit.length);
    }
    return true;
}

}  // namespace

bool MessageCodec::SameType(const ArgDecl& decl, const NetValue& value) {
    switch (decl.type) {
        case ArgType::Bool:
            return std::holds_alternative<bool>(value);
        case ArgType::PackedUint:
            return std::holds_alternative<std::uint32_t>(value);
        case ArgType::Int32:
            return std::holds_alternative<std::int32_t>(value);
        case ArgType::Float:
            return std::holds_alternative<float>(value);
        case ArgType::Vector2:
            return std::holds_alternative<Vector2>(value);
        case ArgType::String:
            return std::holds_alternative<std::string>(value);
        case ArgType::IntArray:
            return std::holds_alternative<std::vector<std::int32_t>>(value);
    }
    // Reached only when the type is none of the enumerators. With no default in the switch,
    // compilers can warn when a new type lacks a case.
    return false;
}

std::string MessageCodec::Check(const ArgDecl& decl, const NetValue& value) {
    // This must come first: the std::get calls below throw on a value of another type.
    if (!SameType(decl, value)) return fmt::format("{} has the wrong type", decl.name);
    switch (decl.type) {
        case ArgType::Bool:
            return {};
        case ArgType::PackedUint: {
            const auto* v = &std::get<std::uint32_t>(value);
            // Minus one as an unsigned 32-bit number is 4294967295, which would fail a range such
            // as [0, 100]. Declarations that allow it as a special value let it past the limits;
            // for others it is an ordinary number and must be in range.
            if (decl.allowsMinusOne && *v == 0xFFFFFFFFu) return {};
            if (!InRange(decl, *v))
                return fmt::format("{} = {} is outside [{}, {}]", decl.name, *v, decl.min,
                                   decl.max);
            return {};
        }
        case ArgType::Int32: {
            const auto* v = &std::get<std::int32_t>(value);
            if (!InRange(decl, *v))
                return fmt::format("{} = {} is outside [{}, {}]", decl.name, *v, decl.min,
                                   decl.max);
            return {};
        }
        case ArgType::Float: {
            const auto* v = &std::get<float>(value);
            return CheckFloat(decl, *v);
        }
        case ArgType::Vector2: {
            const auto* v = &std::get<Vector2>(value);
            std::string error = CheckFloat(decl, v->x);
            // Both components share the declaration's one range. Only the first error is reported,
            // so y is looked at when x is good.
            return error.empty() ? CheckFloat(decl, v->y) : error;
        }
        case ArgType::String: {
            const auto* v = &std::get<std::string>(value);
            // The limit counts bytes, not characters: with a maxLength of 4, two letters of two
            // bytes each fit and a third does not. The length is compared first, so an overlong
            // text is never scanned for UTF-8.
            if (v->size() > decl.maxLength)
                return fmt::format("{} is {} bytes long, more than {}", decl.name, v->size(),
                                   decl.maxLength);
            if (!ValidUtf8(*v)) return fmt::format("{} is not UTF-8", decl.name);
            return {};
        }
        case ArgType::IntArray: {
            const auto* v = &std::get<std::vector<std::int32_t>>(value);
            if (v->size() > decl.maxLength)
                return fmt::format("{} has {} elements, more than {}", decl.name, v->size(),
                                   decl.maxLength);
            // The limits apply to each element, and maxLength to their number. An empty array
            // passes.
            for (std::int32_t element : *v)
                if (!InRange(decl, element))
                    return fmt::format("{} holds {}, outside [{}, {}]", decl.name, element,
                                       decl.min, decl.max);
            return {};
        }
    }
    return {};
}

// Does no checking of its own, so callers run Check first; a value of the wrong type would make
// std::get throw. A change to the order or width of anything written here needs the same change in
// Read.
void MessageCodec::Write(const ArgDecl& decl, const NetValue& value, NetWriter& writer) {
    switch (decl.type) {
        case ArgType::Bool:
            writer.Byte(std::get<bool>(value) ? 1 : 0);
            break;
        case ArgType::PackedUint:
            writer.Packed(std::get<std::uint32_t>(value));
            break;
        case ArgType::Int32:
            // The cast keeps the bit pattern, so -1 travels as 0xFFFFFFFF and Read's cast turns it
            // back into -1.
            writer.Fixed32(static_cast<std::uint32_t>(std::get<std::int32_t>(value)));
            break;
        case ArgType::Float:
            writer.Float(std::get<float>(value));
            break;
        case ArgType::Vector2:
            writer.Float(std::get<Vector2>(value).x);
            writer.Float(std::get<Vector2>(value).y);
            break;
        case ArgType::String: {
            const auto& text = std::get<std::string>(value);
            // The length goes ahead of the bytes, since nothing marks the end of the text.
            writer.Packed(static_cast<std::uint32_t>(text.size()));
            writer.Bytes(text);
            break;
        }
        case ArgType::IntArray: {
            const auto& ints = std::get<std::vector<std::int32_t>>(value);
            writer.Packed(static_cast<std::uint32_t>(ints.size()));
            for (std::int32_t v : ints) writer.Fixed32(static_cast<std::uint32_t>(v));
            break;
        }
    }
}

bool MessageCodec::Read(const ArgDecl& decl, NetReader& reader, NetValue& value,
                        std::string& error) {
    // Stays false when the reader runs out or refuses the data. Such cases fall through to the
    // common message after the switch, while the ones with a more exact message return at once.
    bool bRead = false;
    switch (decl.type) {
        case ArgType::Bool: {
            std::uint8_t b = 0;
            bRead = reader.Byte(b);
            // Only 0 and 1 are accepted, so each truth value has exactly one encoding.
            if (bRead && b > 1) {
                error = fmt::format("{} = {} is not a truth value", decl.name, b);
                return false;
            }
            value = b == 1;
            break;
        }
        case ArgType::PackedUint: {
            std::uint32_t v = 0;
            bRead = reader.Packed(v);
            value = v;
            break;
        }
        case ArgType::Int32: {
            std::uint32_t v = 0;
            bRead = reader.Fixed32(v);
            value = static_cast<std::int32_t>(v);
            break;
        }
        case ArgType::Float: {
            float v = 0;
            bRead = reader.Float(v);
            value = v;
            break;
        }
        case ArgType::Vector2: {
            Vector2 v;
            bRead = reader.Float(v.x) && reader.Float(v.y);
            value = v;
            break;
        }
        case ArgType::String: {
            std::uint32_t length = 0;
            std::string text;
            // Leaving the switch here keeps bRead false, which reports the missing length as a
            // payload that ends too soon.
            if (!reader.Packed(length)) break;
            // The limit is checked before the bytes are taken, so a huge length costs nothing.
            if (length > decl.maxLength) {
                error = fmt::format("{} is {} bytes long, more than {}", decl.name, length,
                                    decl.maxLength);
                return false;
            }
            bRead = reader.Bytes(length, text);
            value = std::move(text);
            break;
        }
        case ArgType::IntArray: {
            std::uint32_t count = 0;
            if (!reader.Packed(count)) break;
            // This must stay ahead of the vector below, which allocates count elements at once. A
            // claimed count of 1,000,000,000 would otherwise take 4 GB before a single element is
            // read.
            if (count > decl.maxLength) {
                error = fmt::format("{} has {} elements, more than {}", decl.name, count,
                                    decl.maxLength);
                return false;
            }
            std::vector<std::int32_t> ints(count);
            // Starts out true so that an empty array, for which the loop never runs, counts as
            // read. The first element that fails ends the loop.
            bRead = true;
            for (std::uint32_t i = 0; i < count && bRead; ++i) {
                std::uint32_t v = 0;
                bRead = reader.Fixed32(v);
                ints[i] = static_cast<std::int32_t>(v);
            }
            value = std::move(ints);
            break;
        }
    }
    if (!bRead) {
        error = fmt::format("payload ends inside {} (or it is malformed)", decl.name);
        return false;
    }
    // Reading proves only that the bytes were there; range, finiteness and UTF-8 are tested here.
    // On success this also leaves error empty. On failure value may already hold the refused data.
    error = Check(decl, value);
    return error.empty();
}

std::optional<std::vector<std::uint8_t>> MessageCodec::Encode(const MessageDecl& decl,
                                                              std::uint32_t netId,
                                                              const NetArgs& args,
                                                              std::string& error) {
    // Checked before the loop, which indexes args by the declaration's positions.
    if (args.Count() != decl.args.size()) {
        error = fmt::format("{} takes {} arguments, {} given", decl.name, decl.args.size(),
                            args.Count());
        return std::nullopt;
    }
    NetWriter writer;
    // The id has a fixed width and comes first, because Decode must find the declaration before it
    // can know how the rest is laid out.
    writer.Fixed32(decl.id);
    if (AddressesObject(decl.kind)) writer.Packed(netId);
    for (std::size_t i = 0; i < decl.args.size(); ++i) {
        error = Check(decl.args[i], args.At(i));
        // What was written so far is dropped with the local writer, so no partial message gets
        // out. Callers should go by the returned optional: for a message without arguments error
        // is left as it came in.
        if (!error.empty()) return std::nullopt;
        Write(decl.args[i], args.At(i), writer);
    }
    return writer.Take();
}

bool MessageCodec::EncodeFields(const SyncClassDecl& decl, std::uint32_t mask,
                                const FieldValues& values, NetWriter& writer, std::string& error) {
    // Position in values, which holds only the fields sent, whereas i counts the declared fields.
    // With mask 5 (binary 101) the values are for fields 0 and 2: field 1 is skipped without
    // moving next, and field 2 is taken from values[1].
    std::size_t next = 0;
    for (std::size_t i = 0; i < decl.fields.size(); ++i) {
        if ((mask & (1u << i)) == 0) continue;
        // Catches a missing value as well as one out of order, since the stored index must equal
        // the field whose bit is set. Without it a value could be written in another field's
        // place, which the receiver could not notice if the types agree.
        if (next >= values.size() || values[next].first != static_cast<int>(i)) {
            error = fmt::format("{}: no value for field {}", decl.className, decl.fields[i].name);
            return false;
        }
        error = Check(decl.fields[i], values[next].second);
        // Fields written before the failing one remain in the caller's writer, so its contents are
        // incomplete after a false.
        if (!error.empty()) return false;
        Write(decl.fields[i], values[next].second, writer);
        ++next;
    }
    return true;
}

bool MessageCodec::Decode(const MessageTable& table, std::span<const std::uint8_t> bytes,
                          DecodedMessage& out, std::string& error) {
    NetReader reader(bytes);
    std::uint32_t id = 0;
    if (!reader.Fixed32(id)) {
        error = fmt::format("{} bytes are too short for a message id", bytes.size());
        return false;
    }
    out.decl = table.Find(id);
    // Without a declaration the length of the rest is unknown, so an unknown id ends the decoding
    // of these bytes.
    if (out.decl == nullptr) {
        error = fmt::format("unknown message id 0x{:08X}", id);
        return false;
    }
    if (AddressesObject(out.decl->kind) && !reader.Packed(out.netId)) {
        error = fmt::format("{}: no object id", out.decl->name);
        return false;
    }
    // Arguments are appended below, so those of an earlier message in a reused out must go first.
    // After a failure out may be partly filled and should not be used.
    out.args = {};
    for (const ArgDecl& arg : out.decl->args) {
        NetValue value;
        if (!Read(arg, reader, value, error)) {
            error = fmt::format("{}: {}", out.decl->name, error);
            return false;
        }
        out.args.Add(std::move(value));
    }
    // The number of bytes consumed so far: with 20 bytes given and 12 remaining, the fields start
    // at offset 8.
    out.fieldsOffset = bytes.size() - reader.Remaining();
    // Leftover bytes are accepted only where synchronised values are expected, and DecodeFields
    // reads those. Elsewhere they mean that the two sides disagree about the layout.
    if (!out.decl->carriesFields && reader.Remaining() != 0) {
        error =
            fmt::format("{}: {} bytes after the last argument", out.decl->name, reader.Remaining());
        return false;
    }
    return true;
}

bool MessageCodec::DecodeFields(const SyncClassDecl& decl, std::uint32_t mask, NetReader& reader,
                                FieldValues& out, std::string& error) {
    // Shifting out the declared fields leaves the bits that name none. With 3 fields, mask 7 gives
    // 0 and passes, while mask 8 gives 1 and is refused. With 32 fields every bit has its field,
    // and shifting a 32-bit number by 32 is undefined, hence the size test first.
    if (decl.fields.size() < 32 && (mask >> decl.fields.size()) != 0) {
        error = fmt::format("{}: dirty mask 0x{:X} names fields it does not have", decl.className,
                            mask);
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i < decl.fields.size(); ++i) {
        if ((mask & (1u << i)) == 0) continue;
        NetValue value;
        if (!Read(decl.fields[i], reader, value, error)) {
            error = fmt::format("{}: {}", decl.className, error);
            return false;
        }
        // Indexes are added in ascending order, the form EncodeFields expects, so a decoded delta
        // can be encoded again with the same mask. If a later field fails, out keeps the ones read
        // before it.
        out.emplace_back(static_cast<int>(i), std::move(value));
    }
    return true;
}

std::uint32_t MessageCodec::AllFieldsMask(const SyncClassDecl& decl) {
    // Three fields give (1 << 3) - 1 = 7, and no fields give 0. The full mask is written out for
    // 32 because a shift by the whole width is undefined.
    return decl.fields.size() >= 32 ? 0xFFFFFFFFu : (1u << decl.fields.size()) - 1;
}

}  // namespace engine::net
