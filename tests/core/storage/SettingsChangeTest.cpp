// What one settings save changed, field by field: every key the settings document is written with
// is seen as a change when it alone differs, applied alone and taken back alone. The keys come
// from the encoded document, so a field added to it without a row of its own fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LorvaneCore/storage/SettingsChange.h"
#include "LorvaneCore/storage/SettingsEnvelope.h"

namespace lorvane {
namespace settings_change_test {
namespace {

using json::Json;

// A document with every field present and none at its first-run value, so that each is written.
SettingsEnvelope everyFieldSet() {
    SettingsEnvelope envelope = SettingsEnvelope::firstRun(true);
    envelope.settings.syncLikes = true;
    envelope.settings.background = AppBackground::jade;
    envelope.outbox.push_back(RatingMutation{UUID::random(), ResourceID{"1440857781", ResourceKind::song, ResourceOrigin::catalog},
                                             TrackAffinity::liked, TrackAffinity::liked, Date(5)});
    envelope.ratingsSyncedAt = Date(10);
    envelope.libraryImportStartedAt = Date(20);
    envelope.listeningHistoryNoticeDismissed = true;
    return envelope;
}

// A JSON pointer to every value of the document that is not an object itself: the outbox is one
// value, as a save hands it over whole.
void collectLeaves(const Json& value, const Json::json_pointer& at, std::vector<Json::json_pointer>& leaves) {
    if (!value.is_object()) {
        leaves.push_back(at);
        return;
    }
    for (const auto& [key, member] : value.items()) collectLeaves(member, at / key, leaves);
}

// Another value of the same kind, which the document reads back as another value of its field.
Json otherValue(const Json& value) {
    if (value.is_boolean()) return !value.get<bool>();
    if (value.is_number_integer()) return value.get<std::int64_t>() + 1;
    if (value.is_number()) return value.get<double>() + 1;
    if (value.is_array()) return Json::array();
    if (value.is_string()) return value.get<std::string>() == "none" ? "aurora" : "none";
    return value;
}

TEST(SettingsChange, EveryKeyOfTheDocumentIsAChangeOfItsOwn) {
    const SettingsEnvelope before = everyFieldSet();
    const Json written = json::parse(json::encodeText(before));
    std::vector<Json::json_pointer> keys;
    collectLeaves(written, Json::json_pointer(), keys);
    ASSERT_GE(keys.size(), SettingsChange::fieldCount);

    Json everyChanged = written;
    for (const auto& key : keys) everyChanged[key] = otherValue(written[key]);
    const SettingsEnvelope allOthers = json::decode<SettingsEnvelope>(everyChanged);

    for (const auto& key : keys) {
        SCOPED_TRACE(key.to_string());
        Json one = written;
        one[key] = everyChanged[key];
        const SettingsEnvelope after = json::decode<SettingsEnvelope>(one);
        ASSERT_FALSE(after == before) << "the document reads the changed key back";
        const SettingsChange change(before, after);
        EXPECT_EQ(change.appliedTo(before), after) << "applied, the change sets its key";
        EXPECT_EQ(change.takenBack(after, before), before) << "taken back, the change leaves nothing of itself";
        // Taken back out of a document whose every key changed since, it puts back its own key alone.
        Json expected = everyChanged;
        expected[key] = written[key];
        EXPECT_EQ(change.takenBack(allOthers, before), json::decode<SettingsEnvelope>(expected));
        // And a save that changed nothing takes nothing back.
        EXPECT_EQ(SettingsChange(after, after).takenBack(allOthers, before), allOthers);
    }
}

}  // namespace
}  // namespace settings_change_test
}  // namespace lorvane
