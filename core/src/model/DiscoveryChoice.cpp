// Identity, validity, list maintenance and the stored JSON form of discovery choices.
#include "LorvaneCore/model/DiscoveryChoice.h"
#include "LorvaneCore/foundation/Overloaded.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>

#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

namespace {

// Tells discovery choices apart by an identity text, checks them, keeps a list of them in order
// and moves them to and from JSON. The identity leaves out the setting a choice carries, so
// appending can replace an earlier decision on the same subject and areValid can refuse two of
// them in one list. Validity rests on finite dates and on catalog artist identifiers made of
// digits. Encoding names the variant's case as an object key; decoding finds that key first and
// then reads the payload that belongs to it.
bool isFinite(Date date) { return std::isfinite(date.timeIntervalSinceReferenceDate()); }

// Plain text order: canonically equivalent identities are one identity. Valid identities are
// ASCII, where this is byte order.
bool identityPrecedes(const std::string& a, const std::string& b) { return text::compareStrings(a, b) < 0; }
bool sameIdentity(const std::string& a, const std::string& b) { return text::compareStrings(a, b) == 0; }

// These are the names decode hands to singleCase. decodePayload compares the first three and takes
// what is left as a direction, so a name added here needs its own branch there.
constexpr std::string_view caseKeys[] = {"learning", "reset", "artist", "direction"};

}  // namespace

// Flags and dates stay out of the identity: learning on and learning off are both "learning". The
// prefix keeps two choices about one artist apart, as with "artist:42" and "direction:42". Kind
// and origin are left out as well; isValidArtistID pins both, so among valid choices the raw value
// is enough.
std::string DiscoveryChoice::Value::identity() const {
    return std::visit(Overloaded{
                          [](const Learning&) { return std::string("learning"); },
                          [](const Reset&) { return std::string("reset"); },
                          [](const Artist& artist) { return "artist:" + artist.artistID.rawValue; },
                          [](const Direction& direction) { return "direction:" + direction.artistID.rawValue; },
                      },
                      content);
}

// Text order, not numeric order: "artist:10" comes before "artist:9", and artists come before
// directions, then learning, then reset.
bool DiscoveryChoice::Value::keyPrecedes(const Value& other) const {
    return identityPrecedes(identity(), other.identity());
}

bool DiscoveryChoice::isValid() const {
    return std::visit(Overloaded{
                          [](const Learning&) { return true; },
                          [](const Reset& reset) { return isFinite(reset.date); },
                          [](const Artist& artist) { return isValidArtistID(artist.artistID); },
                          [](const Direction& direction) {
                              // An infinite or not-a-number date is refused, as it has no usable
                              // place in time.
                              return isValidArtistID(direction.artistID) && isFinite(direction.at);
                          },
                      },
                      value.content);
}

bool DiscoveryChoice::isValidArtistID(const ResourceID& id) {
    if (id.kind != ResourceKind::artist || id.origin != ResourceOrigin::catalog) return false;
    const auto& raw = id.rawValue;
    // The empty case needs its own test, because all_of is true for an empty range.
    if (raw.empty() || raw.size() > maximumArtistIDLength) return false;
    // A plain range test does not depend on the locale and is well defined for negative char
    // values, which std::isdigit is not.
    return std::all_of(raw.begin(), raw.end(), [](char byte) { return byte >= '0' && byte <= '9'; });
}

// The count is tested first, so an oversized list is refused before any identity is built. An
// empty list is valid.
bool DiscoveryChoice::areValid(const std::vector<DiscoveryChoice>& choices) {
    if (choices.size() > maximumCount) return false;
    std::unordered_set<std::string> identities;
    for (const auto& choice : choices) {
        if (!choice.isValid()) return false;
        // Comparing bytes is enough here, since choices that reach this point have passed isValid
        // and their identities are ASCII.
        if (!identities.insert(choice.identity()).second) return false;
    }
    return true;
}

// Returns a new list and leaves the given one as it was. With artist 7 and learning on in the
// list, appending learning off gives artist 7 and learning off. Neither validity nor the count is
// tested here; areValid does that.
std::vector<DiscoveryChoice> DiscoveryChoice::appending(const DiscoveryChoice& choice,
                                                        const std::vector<DiscoveryChoice>& choices) {
    const std::string identity = choice.identity();
    // Identities are kept beside their choices so that the sort compares stored texts instead of
    // building two for each comparison.
    std::vector<std::pair<std::string, DiscoveryChoice>> keyed;
    keyed.reserve(choices.size() + 1);
    for (const auto& existing : choices) {
        auto existingIdentity = existing.identity();
        if (!sameIdentity(existingIdentity, identity)) keyed.emplace_back(std::move(existingIdentity), existing);
    }
    keyed.emplace_back(identity, choice);
    // The whole list is sorted, so the result is in identity order even if the input was not.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return identityPrecedes(a.first, b.first); });

    std::vector<DiscoveryChoice> result;
    result.reserve(keyed.size());
    for (auto& entry : keyed) result.push_back(std::move(entry.second));
    return result;
}

// ---- JSON: {"value": {"<case>": {payload}}}, payloads under "_0"/"_1" or their labels.

void json::Coding<DiscoveryChoice::Value>::encode(json::Writer& out, const DiscoveryChoice::Value& value) {
    using Choice = DiscoveryChoice;
    std::visit(Overloaded{
                   [&](const Choice::Learning& learning) { json::writeCase(out, "learning", learning.enabled); },
                   [&](const Choice::Reset& reset) { json::writeCase(out, "reset", reset.date); },
                   [&](const Choice::Artist& artist) {
                       // The scopes nest, and the inner one is destroyed first, which closes the
                       // payload before the object around it. The result has the shape {"artist":
                       // {"_0": identifier, "_1": flag}}.
                       json::ObjectScope object(out);
                       out.key("artist");
                       json::ObjectScope payload(out);
                       json::put(out, "_0", artist.artistID);
                       json::put(out, "_1", artist.enabled);
                   },
                   [&](const Choice::Direction& direction) {
                       json::ObjectScope object(out);
                       out.key("direction");
                       json::ObjectScope payload(out);
                       json::put(out, "_0", direction.artistID);
                       json::put(out, "more", direction.more);
                       json::put(out, "at", direction.at);
                   },
               },
               value.content);
}

namespace {

DiscoveryChoice::Value decodePayload(std::string_view key, const json::Json& payload) {
    using Choice = DiscoveryChoice;
    if (key == "learning") return Choice::Learning{json::required<bool>(payload, "_0")};
    if (key == "reset") return Choice::Reset{json::required<Date>(payload, "_0")};
    if (key == "artist") {
        return Choice::Artist{json::required<ResourceID>(payload, "_0"), json::required<bool>(payload, "_1")};
    }
    // Reached for "direction", the one name in caseKeys not tested above. Its first member has no
    // label and is stored as "_0", while the others go by their labels.
    return Choice::Direction{json::required<ResourceID>(payload, "_0"), json::required<bool>(payload, "more"),
                             json::required<Date>(payload, "at")};
}

}  // namespace

void json::Coding<DiscoveryChoice>::encode(json::Writer& out, const DiscoveryChoice& choice) {
    json::ObjectScope object(out);
    json::put(out, "value", choice.value);
}

}  // namespace lorvane

namespace lorvane::json {

DiscoveryChoice::Value Coding<DiscoveryChoice::Value>::decode(const Json& value) {
    const auto found = singleCase(value, caseKeys);
    try {
        return decodePayload(found.key, found.payload);
    } catch (DecodingError& error) {
        // The payload reader does not know which case it is in, so the case name is put in front
        // of the error's path here. The error is caught by reference, so the bare throw passes on
        // the changed object.
        error.prependPath(std::string(found.key));
        throw;
    }
}

DiscoveryChoice Coding<DiscoveryChoice>::decode(const Json& value) {
    return DiscoveryChoice{required<DiscoveryChoice::Value>(value, "value")};
}

}  // namespace lorvane::json

std::size_t std::hash<lorvane::DiscoveryChoice::Value>::operator()(
    const lorvane::DiscoveryChoice::Value& value) const noexcept {
    using Choice = lorvane::DiscoveryChoice;
    lorvane::Hasher hasher;
    // The case index goes in first, so that cases with similar payloads feed the hasher
    // differently. Unlike the identity, the hash takes in flags and dates too.
    hasher.combine(value.content.index());
    std::visit(lorvane::Overloaded{
                   [&](const Choice::Learning& learning) { hasher.combine(learning.enabled); },
                   [&](const Choice::Reset& reset) { hasher.combine(reset.date); },
                   [&](const Choice::Artist& artist) { hasher.combine(artist.artistID).combine(artist.enabled); },
                   [&](const Choice::Direction& direction) {
                       hasher.combine(direction.artistID).combine(direction.more).combine(direction.at);
                   },
               },
               value.content);
    return hasher.finalize();
}
