// The record's equality, JSON form, validity and winner rule.
#include "TamselPreferences/PreferenceRecord.h"

#include <algorithm>
#include <array>
#include <limits>

#include <nlohmann/json.hpp>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace tamsel {

namespace {

// Canonical equivalence: two writers that differ only in composition are one writer.
std::string canonical(const std::string& text) {
    // Returns NFC, so an "é" stored as one code point and one stored as "e" plus a combining
    // accent compare equal. If ICU cannot supply or apply the normalizer, the text comes back
    // unchanged and comparison falls back to the raw bytes.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return text;
    const icu::UnicodeString normalized = nfc->normalize(icu::UnicodeString::fromUTF8(text), status);
    if (U_FAILURE(status)) return text;
    std::string result;
    normalized.toUTF8String(result);
    return result;
}

constexpr char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string toBase64(const std::string& bytes) {
    std::string out;
    // Every started group of three bytes becomes four characters: 4 bytes reserve (4 + 2) / 3 * 4
    // = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t chunk = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            chunk = (chunk << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // n input bytes fill n + 1 characters and the rest is padding: the single byte "M"
            // gives "TQ==".
            out += k <= n ? base64Alphabet[(chunk >> (18 - 6 * k)) & 0x3f] : '=';
        }
    }
    return out;
}

// Strict decoding: a wrong length, a foreign character or misplaced padding gives nullopt. Empty
// text is valid and gives an empty string, which keeps an empty payload distinct from a missing
// one.
std::optional<std::string> fromBase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::array<int, 256> value{};
    value.fill(-1);
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(base64Alphabet[i])] = i;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t chunk = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only in the last two places of the final group. Anywhere else "=" has
            // no value in the table and is refused below.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++padding;
                chunk <<= 6;
                continue;
            }
            // Nothing but more padding may follow padding, so "TQ=A" is refused.
            if (padding > 0 || value[static_cast<unsigned char>(c)] < 0) return std::nullopt;
            chunk = (chunk << 6) | static_cast<std::uint32_t>(value[static_cast<unsigned char>(c)]);
        }
        // Each padding character takes one byte off the group's three. Leftover low bits are
        // ignored, so "TR==" decodes to "M" just as "TQ==" does.
        for (int k = 0; k < 3 - padding; ++k) out += static_cast<char>((chunk >> (16 - 8 * k)) & 0xff);
    }
    return out;
}

// Byte order of UTF-8 is the order of the scalar values it encodes.
bool bytesLess(const std::string& a, const std::string& b) {
    // Plain char may be signed, which would sort bytes from 0x80 up before ASCII and give
    // different winners on different platforms.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace

bool PreferenceRecord::operator==(const PreferenceRecord& other) const {
    // The raw comparison comes first to spare normalizing in the common case. A missing payload
    // does not equal an empty one.
    return version == other.version && revision == other.revision && payload == other.payload &&
           (writer == other.writer || canonical(writer) == canonical(other.writer));
}

std::string PreferenceRecord::encoded() const {
    // The ordered object keeps insertion order, so equal field values always encode to the same
    // bytes.
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["version"] = version;
    document["revision"] = revision;
    document["writer"] = writer;
    // A removal is encoded by leaving the payload out, while an empty payload is written as an
    // empty string.
    if (payload) document["payload"] = toBase64(*payload);
    return document.dump();
}

std::optional<PreferenceRecord> PreferenceRecord::decoded(const std::string& bytes) {
    // With exceptions off, malformed text parses to a discarded value, which is no object and so
    // fails the next check.
    const auto document = nlohmann::json::parse(bytes, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    const auto version = document.find("version");
    const auto revision = document.find("revision");
    const auto writer = document.find("writer");
    if (version == document.end() || !version->is_number_integer()) return std::nullopt;
    // Negative and fractional revisions are refused here. Zero still passes and is caught by
    // isValidPreferenceRecord.
    if (revision == document.end() || !revision->is_number_unsigned()) return std::nullopt;
    if (writer == document.end() || !writer->is_string()) return std::nullopt;
    std::optional<std::string> payload;
    if (const auto found = document.find("payload"); found != document.end() && !found->is_null()) {
        // A payload of the wrong type or with bad Base64 fails the whole record. Treating it as
        // absent would turn damage into a removal.
        if (!found->is_string()) return std::nullopt;
        payload = fromBase64(found->get<std::string>());
        if (!payload) return std::nullopt;
    }
    // A version beyond the signed range is not one this reader knows.
    if (version->is_number_unsigned() && version->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
        return std::nullopt;
    }
    PreferenceRecord record(revision->get<std::uint64_t>(), writer->get<std::string>(), std::move(payload));
    record.version = version->get<std::int64_t>();
    return record;
}

// Decoding accepts other versions, and this check turns them away. Revision 0 is invalid, so the
// first record written has revision 1. Both limits count bytes, not characters.
bool isValidPreferenceRecord(const PreferenceRecord& record) {
    return record.version == 1 && record.revision != 0 && !record.writer.empty() &&
           record.writer.size() <= PreferenceRecord::maximumWriterBytes &&
           (!record.payload || record.payload->size() <= PreferenceRecord::maximumPayloadBytes);
}

// The higher revision wins, then the greater writer, then a removal over a payload, then the
// greater payload. Swapping the arguments picks an equal record, so devices merging the same pair
// agree. With both at revision 4, writer "b" beats writer "a".
PreferenceRecord resolvePreferenceRecords(const PreferenceRecord& receiver, const PreferenceRecord& other) {
    if (receiver.revision != other.revision) return receiver.revision > other.revision ? receiver : other;
    const std::string receiverWriter = canonical(receiver.writer);
    const std::string otherWriter = canonical(other.writer);
    if (receiverWriter != otherWriter) return bytesLess(otherWriter, receiverWriter) ? receiver : other;
    if (!receiver.payload) return receiver;
    if (!other.payload) return other;
    // Unsigned bytes; a proper prefix loses to the longer payload.
    return bytesLess(*receiver.payload, *other.payload) ? other : receiver;
}

}  // namespace tamsel
