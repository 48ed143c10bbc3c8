// Two devices edit their data at random, capture each edit into their journals and from time to
// time exchange replicas: after every exchange both hold the same records and rebuild the same
// snapshot, whichever side merged which.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "CloudTestValues.h"
#include "LorvaneCore/storage/RebuildUserSnapshot.h"
#include "LorvaneCore/storage/UserCloudJournal.h"

namespace lorvane {
namespace cloud_convergence_test {
namespace {

using namespace test;

struct Device {
    UserCloudJournal journal;
    UserSnapshot snapshot;

    void save(const UserSnapshot& next, std::optional<Date> at = std::nullopt) {
        journal.capture(snapshot, next, {}, at);
        snapshot = next;
    }
    // Merges `remote`, and checks that the same merge made again (as after an upload that failed)
    // changes nothing.
    void merge(const UserCloudReplica& remote) {
        journal.apply(remote);
        UserCloudJournal again = journal;
        again.apply(remote);
        EXPECT_EQ(again.replica, journal.replica) << "the same merge made twice gave two answers";
        EXPECT_EQ(again.notUploaded, journal.notUploaded);
    }
};

class RandomEditor {
public:
    explicit RandomEditor(std::uint32_t seed) : random_(seed) {}

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    // One user action on the synchronised data; small pools make both devices touch the same items.
    double now() const { return clock_; }

    UserSnapshot edit(UserSnapshot snapshot) {
        const double at = ++clock_;
        switch (pick(5)) {
        case 0: {
            std::vector<TrackPreference> preferences = snapshot.preferences.toVector();
            editPreference(preferences, at);
            snapshot.preferences = std::move(preferences);
            break;
        }
        case 1: editPlaylists(snapshot.playlists.edit(), at); break;
        case 2: editPins(snapshot.pins.edit()); break;
        case 3: editHistory(snapshot.history.edit(), at); break;
        default: editChoices(snapshot.discoveryChoices.edit(), at); break;
        }
        return snapshot;
    }

private:
    template <class Item, class Id>
    static auto findBy(std::vector<Item>& items, const Id& id, auto idOf) {
        return std::find_if(items.begin(), items.end(), [&](const Item& item) { return idOf(item) == id; });
    }

    template <class Item>
    void moveSomewhere(std::vector<Item>& items, typename std::vector<Item>::iterator it) {
        Item item = std::move(*it);
        items.erase(it);
        items.insert(items.begin() + pick(static_cast<int>(items.size()) + 1), std::move(item));
    }

    void editPreference(std::vector<TrackPreference>& preferences, double at) {
        const int n = pick(8);
        auto it = findBy(preferences, songID(n), [](const TrackPreference& p) { return p.track.id; });
        if (it == preferences.end()) {
            preferences.push_back(preference(n, TrackAffinity::liked, at));
        } else if (pick(3) == 0) {
            preferences.erase(it);
        } else if (pick(2) == 0) {
            it->rest(Date(at));
        } else {
            it->setAffinity(Date(at), static_cast<TrackAffinity>(pick(3)));
        }
    }

    void editPlaylists(std::vector<LocalPlaylist>& playlists, double at) {
        const int n = pick(5);
        auto it = findBy(playlists, playlist(n).id, [](const LocalPlaylist& p) { return p.id; });
        if (it == playlists.end()) {
            playlists.insert(playlists.begin() + pick(static_cast<int>(playlists.size()) + 1),
                             playlist(n, "List " + std::to_string(n), at));
        } else if (pick(3) == 0) {
            playlists.erase(it);
        } else if (pick(2) == 0) {
            it->name = "Renamed " + std::to_string(pick(100));
            it->updatedAt = Date(at);
        } else {
            moveSomewhere(playlists, it);
        }
    }

    void editPins(std::vector<PinnedResource>& pins) {
        const int n = pick(5);
        auto it = findBy(pins, pin(n).resource.id, [](const PinnedResource& p) { return p.resource.id; });
        if (it == pins.end()) {
            pins.push_back(pin(n));
        } else if (pick(2) == 0) {
            pins.erase(it);
        } else {
            moveSomewhere(pins, it);
        }
    }

    void editHistory(std::vector<ListeningSession>& history, double at) {
        const int n = pick(12);
        auto it = findBy(history, session(n, 0).id, [](const ListeningSession& s) { return s.id; });
        if (it == history.end()) {
            history.insert(history.begin(), session(n, at, pick(200)));
        } else if (pick(3) == 0) {
            history.erase(it);
        } else {
            it->listenedSeconds += 1 + pick(30);
        }
    }

    void editChoices(std::vector<DiscoveryChoice>& choices, double at) {
        const ResourceID artist{std::to_string(1 + pick(4)), ResourceKind::artist, ResourceOrigin::catalog};
        switch (pick(4)) {
        case 0: choices = DiscoveryChoice::appending(DiscoveryChoice::learning(pick(2) == 0), choices); break;
        case 1: choices = DiscoveryChoice::appending(DiscoveryChoice::reset(Date(at)), choices); break;
        case 2: choices = DiscoveryChoice::appending(DiscoveryChoice::artist(artist, pick(2) == 0), choices); break;
        default:
            if (!choices.empty()) choices.erase(choices.begin() + pick(static_cast<int>(choices.size())));
            break;
        }
    }

    std::mt19937 random_;
    double clock_ = 1000;
};

// Three hundred rounds of random edits, each recorded with its time or without (as older versions
// did); in the second way B merges what A's merge made of its replica, as it would find it in the
// sync folder, and A's journal is now and then lost and rebuilt from its data. About a second each in
// sanitizer builds.
TEST(CloudConvergence, ExchangingReplicasBothWaysRebuildsTheSameSnapshot) {
    for (const bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "with times, A's journal rebuilt now and then" : "without times");
        RandomEditor editor(20240611);
        Device a{UserCloudJournal(device('A', 1)), {}};
        Device b{UserCloudJournal(device('B', 2)), {}};
        const auto at = [&]() -> std::optional<Date> { return timed ? std::optional(Date(editor.now())) : std::nullopt; };
        int exchanges = 0;
        int rebuilds = 0;
        for (int round = 0; round < 300; ++round) {
            const bool rebuilt = timed && editor.pick(25) == 0;
            if (rebuilt) a.journal = UserCloudJournal::rebuiltFrom(a.snapshot, device('A', 10 + ++rebuilds));
            for (int edits = editor.pick(4); edits > 0; --edits) a.save(editor.edit(a.snapshot), at());
            for (int edits = editor.pick(4); edits > 0; --edits) b.save(editor.edit(b.snapshot), at());
            if (!rebuilt && editor.pick(3) == 0) continue;  // let the devices drift apart for a while

            const UserCloudReplica fromB = b.journal.replica;
            // With times, as through one sync folder: B meets what A's merge made, a rebuilt journal's
            // lifted changes among it.
            const UserCloudReplica fromA = timed ? (a.merge(fromB), a.journal.replica) : a.journal.replica;
            if (!timed) a.merge(fromB);
            b.merge(fromA);
            a.snapshot = rebuildUserSnapshot(a.snapshot, a.journal.replica);
            b.snapshot = rebuildUserSnapshot(b.snapshot, b.journal.replica);
            ASSERT_EQ(a.journal.replica, b.journal.replica) << "round " << round;
            ASSERT_EQ(a.snapshot, b.snapshot) << "round " << round;
            ++exchanges;
        }
        EXPECT_GT(exchanges, 150);
    }
}

}  // namespace
}  // namespace cloud_convergence_test
}  // namespace lorvane
