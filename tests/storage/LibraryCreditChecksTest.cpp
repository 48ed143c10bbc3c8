// The library's credit check dates: a refresh that re-dates every song writes one date, not every
// song's row; songs parting from their check's date move, credits that change rewrite their own
// row; whatever was saved loads back as it was, and a store whose rows alone hold the dates loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "StoreTestSupport.h"

namespace lorvane {
namespace library_credit_checks_test {
namespace {

using namespace test;

constexpr int songCount = 200;

UserSnapshot libraryCheckedAt(double date) {
    UserSnapshot snapshot;
    std::vector<Track> library;
    for (int n = 0; n < songCount; ++n) {
        Track track = song(n);
        track.libraryArtistCreditsCheckedAt = Date(date);
        library.push_back(std::move(track));
    }
    snapshot.library = std::move(library);
    return snapshot;
}

class LibraryCreditChecksTest : public ::testing::Test {
protected:
    std::vector<std::string> changesFor(const UserSnapshot& next) {
        log.clear();
        store->save(next);
        return log.entries();
    }
    void expectLoadsAsSaved(const UserSnapshot& saved) { EXPECT_EQ(folder.open()->load(), saved); }

    StoreFolder folder;
    std::unique_ptr<LocalStore> store = folder.open();
    RowLog log{folder};
};

TEST_F(LibraryCreditChecksTest, ARefreshThatFindsNothingNewWritesOneDate) {
    const UserSnapshot first = libraryCheckedAt(100);
    store->save(first);
    expectLoadsAsSaved(first);

    // Every song checked again, nothing new found: no song's row is touched.
    const UserSnapshot second = libraryCheckedAt(200);
    EXPECT_EQ(changesFor(second), (std::vector<std::string>{"insert libraryCreditChecks:0:checkedAt",
                                                            "insert libraryCreditChecks:0:songs"}));
    expectLoadsAsSaved(second);

    const UserSnapshot third = libraryCheckedAt(300);
    EXPECT_EQ(changesFor(third),
              (std::vector<std::string>{"payload libraryCreditChecks:0:checkedAt"}));
    expectLoadsAsSaved(third);

    // One song's credits changed in the same refresh: its own row is written, the rest is the date.
    UserSnapshot credited = libraryCheckedAt(400);
    credited.library.edit()[7].creditedArtists = std::vector<MusicResource>{resource(1, ResourceKind::artist)};
    EXPECT_EQ(changesFor(credited), (std::vector<std::string>{"payload library:song:catalog:7",
                                                              "payload libraryCreditChecks:0:checkedAt"}));
    expectLoadsAsSaved(credited);

    // A few songs checked on their own: they move to a check of their date; the rest stay.
    UserSnapshot some = credited;
    for (int n = 10; n < 15; ++n) some.library.edit()[static_cast<std::size_t>(n)].libraryArtistCreditsCheckedAt = Date(500);
    EXPECT_EQ(changesFor(some), (std::vector<std::string>{"payload libraryCreditChecks:0:songs",
                                                          "insert libraryCreditChecks:1:checkedAt",
                                                          "insert libraryCreditChecks:1:songs"}));
    expectLoadsAsSaved(some);

    // An emptied library leaves no check behind.
    changesFor(UserSnapshot{});
    const std::vector<std::string> entries = log.entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const std::string& entry) { return entry.starts_with("delete libraryCreditChecks:"); }),
              4);
    expectLoadsAsSaved(UserSnapshot{});
}

TEST_F(LibraryCreditChecksTest, EverySaveLoadsBackAsSaved) {
    // A store whose rows alone hold the dates (as stores written before the checks) loads them.
    UserSnapshot current = libraryCheckedAt(100);
    store->save(current);
    {
        auto database = folder.inspect();
        auto select = database.prepare("SELECT COUNT(*) FROM StorageEntityRecord WHERE area = 'libraryCreditChecks'");
        ASSERT_TRUE(select.step());
        EXPECT_EQ(select.int64(0), 0);
    }
    expectLoadsAsSaved(current);

    // Dates moved back and forth, cleared, set to the distant past, credits changed, songs gone
    // and new ones added, in a fixed pseudo-random order.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 30; ++round) {
        std::vector<Track> library = current.library.items();
        const std::uint32_t changes = 1 + next(round % 3 == 0 ? songCount : 20);
        for (std::uint32_t change = 0; change < changes && !library.empty(); ++change) {
            Track& track = library[next(static_cast<std::uint32_t>(library.size()))];
            switch (next(6)) {
                case 0: track.libraryArtistCreditsCheckedAt.reset(); break;
                case 1: track.libraryArtistCreditsCheckedAt = Date(-63'114'076'800.0); break;
                case 2: track.creditedArtists = std::vector<MusicResource>{resource(static_cast<int>(next(5)), ResourceKind::artist)}; break;
                default: track.libraryArtistCreditsCheckedAt = Date(1000 + round); break;
            }
        }
        if (round % 5 == 4) library.erase(library.begin() + next(static_cast<std::uint32_t>(library.size())));
        if (round % 7 == 6) library.push_back(song(1000 + round));
        current.library = std::move(library);
        store->save(current);
        expectLoadsAsSaved(current);
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

}  // namespace
}  // namespace library_credit_checks_test
}  // namespace lorvane
