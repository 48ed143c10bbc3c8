// Apply: merge a remote replica and trim the history, changing the journal only when both succeed.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "LorvaneCore/storage/ListeningSessionOrder.h"
#include "LorvaneCore/storage/UserCloudJournal.h"

namespace lorvane {

void UserCloudJournal::apply(const UserCloudReplica& remote) {
    UserCloudJournal working = *this;
    if (working.rebuilt) working.liftAfterRebuild(remote);
    working.replica = UserCloudReplica::merge(remote.records(), working.replica.records());
    working.trimHistory();
    *this = std::move(working);
}

void UserCloudJournal::trimHistory() {
    std::vector<const UserCloudRecord*> sessions;
    for (const auto& record : replica.records()) {
        if (record.value && record.value->kind() == UserCloudKind::history) sessions.push_back(&record);
    }
    if (sessions.size() <= historyLimit) return;

    std::stable_sort(sessions.begin(), sessions.end(), [](const UserCloudRecord* a, const UserCloudRecord* b) {
        return newestFirst(*a->value->getIf<ListeningSession>(), *b->value->getIf<ListeningSession>());
    });
    std::unordered_set<UserCloudIdentity> dropped;
    for (std::size_t index = historyLimit; index < sessions.size(); ++index) dropped.insert(sessions[index]->identity);

    const UserCloudRevision revision = nextRevision();
    std::vector<UserCloudRecord> records;
    records.reserve(replica.records().size());
    for (const auto& record : replica.records()) {
        if (dropped.contains(record.identity)) {
            records.push_back(UserCloudRecord::checked(record.identity, revision, record.position, std::nullopt));
        } else {
            records.push_back(record);
        }
    }
    replica = UserCloudReplica(UserCloudReplica::currentSchemaVersion, std::move(records));
}

}  // namespace lorvane
