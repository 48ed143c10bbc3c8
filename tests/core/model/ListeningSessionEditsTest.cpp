// The checked edits of a listening session and the order of their checks.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "../CoreFixtures.h"
#include "LorvaneCore/model/ListeningSessionEdits.h"

namespace lorvane {
namespace listening_session_edits_test {
namespace {

using Kind = ListeningError::Case;
// Infinity is not negative, so a check for negative seconds alone would let it in.
constexpr double inf = std::numeric_limits<double>::infinity();
// Every ordered comparison with this value is false, so it too slips past a plain check for less
// than zero.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Starts at 100 with 10 seconds listened; the rows' times and totals are measured against these.
ListeningSession session(std::optional<Date> endedAt = std::nullopt) {
    return ListeningSession{UUID(), fixtures::track(fixtures::catalogSong("1")), Date(100), endedAt, 10};
}

TEST(ListeningSessionEdits, ChecksInOrderAndLeavesARefusedSessionUnchanged) {
    using Edit = std::function<void(ListeningSession&)>;
    struct Row {
        const char* name;
        ListeningSession start;
        Edit edit;
        std::optional<Kind> error;
        double listened;
        std::optional<Date> endedAt;
    };
    // "End twice" shows the order of the checks: 50 lies before the start at 100 and the session
    // has already ended, and the ended state is what gets reported. Ending exactly at the start is
    // allowed, as is adding zero seconds.
    const std::vector<Row> rows{
        {"add", session(), [](auto& s) { ListeningSessionEdits::addListenedSeconds(s, 2.5); }, std::nullopt, 12.5,
         std::nullopt},
        {"add zero", session(), [](auto& s) { ListeningSessionEdits::addListenedSeconds(s, 0); }, std::nullopt, 10,
         std::nullopt},
        {"add negative", session(), [](auto& s) { ListeningSessionEdits::addListenedSeconds(s, -1); },
         Kind::invalidInterval, 10, std::nullopt},
        {"add infinity", session(), [](auto& s) { ListeningSessionEdits::addListenedSeconds(s, inf); },
         Kind::invalidInterval, 10, std::nullopt},
        {"add not a number", session(), [](auto& s) { ListeningSessionEdits::addListenedSeconds(s, nan); },
         Kind::invalidInterval, 10, std::nullopt},
        {"add to an ended session", session(Date(200)),
         [](auto& s) { ListeningSessionEdits::addListenedSeconds(s, 1); }, Kind::alreadyEnded, 10, Date(200)},
        {"end", session(), [](auto& s) { ListeningSessionEdits::end(s, Date(150)); }, std::nullopt, 10, Date(150)},
        {"end at the start", session(), [](auto& s) { ListeningSessionEdits::end(s, Date(100)); }, std::nullopt, 10,
         Date(100)},
        {"end before the start", session(), [](auto& s) { ListeningSessionEdits::end(s, Date(99)); },
         Kind::invalidInterval, 10, std::nullopt},
        {"end twice", session(Date(200)), [](auto& s) { ListeningSessionEdits::end(s, Date(50)); },
         Kind::alreadyEnded, 10, Date(200)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The edit works on a copy because the rows are const.
        ListeningSession edited = row.start;
        std::optional<Kind> error;
        try {
            row.edit(edited);
        } catch (const ListeningError& thrown) {
            // Stays empty when nothing is thrown, so one comparison covers both accepted and
            // refused edits.
            error = thrown.errorCase();
        }
        EXPECT_EQ(error, row.error);
        // Checked after refusals too: there the total must still be 10 and the end as it was, so
        // an edit has to finish its checks before it writes.
        EXPECT_EQ(edited.listenedSeconds, row.listened);
        EXPECT_EQ(edited.endedAt, row.endedAt);
    }
}

}  // namespace
}  // namespace listening_session_edits_test
}  // namespace lorvane
