// When a check is due, which version is offered, the site's addresses and which launches get a
// checker.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TamselCommerceUpdates/UpdateCheckerLaunch.h"
#include "TamselCommerceUpdates/UpdateOffer.h"
#include "TamselCommerceUpdates/UpdateSchedule.h"
#include "TamselCommerceUpdates/UpdateSite.h"

namespace tamsel {
namespace update_schedule_test {
namespace {

using lorvane::Date;
using Last = UpdateSchedule::Last;

TEST(UpdateScheduleTest, ACheckIsDueOutsideTheHalfOpenQuietWindowAfterTheLastOutcome) {
    // The moment of the last outcome; each case sets the present to t plus secondsAfter.
    const Date t(800'000'000);
    struct Case {
        const char* name;
        Last last;
        double secondsAfter;
        bool due;
    };
    // The quiet window includes the outcome's own moment and excludes its end. After a failure 0 s
    // is quiet and 3,600 s is due; after an answer 1,295,999 s is quiet and 1,296,000 s (15 *
    // 86,400) is due. A present before the outcome, as when the clock was set back, is due as
    // well, so a date in the future cannot hold checks up.
    const std::vector<Case> cases = {
        {"never, long before", Last::never(), -1e9, true},
        {"never, at once", Last::never(), 0, true},
        {"failed, at the failure", Last::failed(t), 0, false},
        {"failed, just inside the hour", Last::failed(t), 3'599.9, false},
        {"failed, the hour exactly", Last::failed(t), 3'600, true},
        {"failed, a second before", Last::failed(t), -1, true},
        {"answered, at the answer", Last::answered(t), 0, false},
        {"answered, an hour later", Last::answered(t), 3'600, false},
        {"answered, a second short of 15 days", Last::answered(t), 1'295'999, false},
        {"answered, 15 days exactly", Last::answered(t), 1'296'000, true},
        {"answered, a second before", Last::answered(t), -1, true},
        {"answered, a year before", Last::answered(t), -31'536'000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateSchedule::isDue(c.last, t.addingTimeInterval(c.secondsAfter)), c.due);
    }
}

// A null text means no version. Text that does not parse throws, so a slip in a table fails the
// test and does not pass for "nothing published".
std::optional<AppVersion> version(const char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    std::optional<AppVersion> parsed = AppVersion::make(text);
    if (!parsed) {
        throw std::invalid_argument(std::string("not a version: ") + text);
    }
    return parsed;
}

TEST(UpdateScheduleTest, OnlyANewerVersionNotSetAsideAtThatVersionOrAboveIsOffered) {
    struct Case {
        const char* current;
        const char* published;
        const char* setAside;
        const char* offered;
    };
    // The published version must be above the current one and above the one set aside. Parts
    // compare as numbers, so 1.10 is above 1.9, and missing parts count as zero, so setting aside
    // 1.3.0 also covers 1.3. A set-aside 1.2.9 or 0.9 lies below 1.3 and changes nothing.
    const std::vector<Case> cases = {
        {"1.2", "1.3", nullptr, "1.3"},
        {"1.2", nullptr, nullptr, nullptr},
        {"1.2", nullptr, "1.3", nullptr},
        {"1.2", "1.3", "1.3", nullptr},
        {"1.2", "1.3", "1.3.0", nullptr},
        {"1.2", "1.3.0", "1.3", nullptr},
        {"1.2", "1.3", "1.2.9", "1.3"},
        {"1.2", "1.3", "1.4", nullptr},
        {"1.2", "1.3", "0.9", "1.3"},
        {"1.3", "1.3.0", nullptr, nullptr},
        {"1.3", "1.2", nullptr, nullptr},
        {"1.9", "1.10", nullptr, "1.10"},
        {"1.2", "01.3", nullptr, "01.3"},
    };
    for (const Case& c : cases) {
        // Null pointers are replaced by "-", since appending a null C string is undefined.
        SCOPED_TRACE(std::string(c.current) + " / " + (c.published ? c.published : "-") + " / " +
                     (c.setAside ? c.setAside : "-"));
        const std::optional<AppVersion> offered =
            UpdateOffer::offer(*version(c.current), version(c.published), version(c.setAside));
        // Has to be an ASSERT: it keeps the text comparison below from running with a null
        // c.offered.
        ASSERT_EQ(offered.has_value(), c.offered != nullptr);
        if (offered) {
            EXPECT_EQ(offered->description(), c.offered);  // the published text, unchanged
        }
    }
}

TEST(UpdateScheduleTest, TheSiteGivesTheFeedAndTheDownloadPageBelowItsDownloadsFolder) {
    struct Case {
        const char* site;
        // Empty when the site itself must be refused; feed and downloads are empty together.
        std::optional<std::string> feed;
        std::optional<std::string> downloads;
    };
    // A trailing slash makes no difference and a path is kept in front of /downloads/. Plain http
    // is accepted too. Refused are an empty text, a missing scheme, schemes other than http and
    // https, a query, a fragment and a user name.
    const std::vector<Case> cases = {
        {"https://lorvane.example", "https://lorvane.example/downloads/versions.json",
         "https://lorvane.example/downloads/"},
        {"https://lorvane.example/", "https://lorvane.example/downloads/versions.json",
         "https://lorvane.example/downloads/"},
        {"https://example.org/lorvane", "https://example.org/lorvane/downloads/versions.json",
         "https://example.org/lorvane/downloads/"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/downloads/versions.json", "http://127.0.0.1:8080/downloads/"},
        {"", std::nullopt, std::nullopt},
        {"lorvane.example", std::nullopt, std::nullopt},
        {"ftp://lorvane.example", std::nullopt, std::nullopt},
        {"file:///srv/site", std::nullopt, std::nullopt},
        {"https://lorvane.example?channel=beta", std::nullopt, std::nullopt},
        {"https://lorvane.example/#top", std::nullopt, std::nullopt},
        {"https://user@lorvane.example", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        const std::optional<UpdateSite> site = UpdateSite::make(c.site);
        // Stops before the optional addresses are dereferenced for a site that should have been
        // refused.
        ASSERT_EQ(site.has_value(), c.feed.has_value());
        if (site) {
            EXPECT_EQ(site->feedAddress().absoluteString(), *c.feed);
            EXPECT_EQ(site->downloadPage().absoluteString(), *c.downloads);
        }
    }
}

TEST(UpdateScheduleTest, ASnapshotRunGetsNoChecker) {
    struct Case {
        std::vector<std::string> arguments;
        bool wantsChecker;
    };
    // What rules the checker out is an argument that begins with "--snapshot-". "--snapshot" lacks
    // the final hyphen and "-snapshot-bottom" the second leading one, so both keep the checker,
    // while a bare "--snapshot-" is enough to lose it.
    const std::vector<Case> cases = {
        {{"/usr/bin/lorvane"}, true},
        {{"/usr/bin/lorvane", "--data-root", "/tmp/x"}, true},
        {{"/usr/bin/lorvane", "--scene=home", "--preview-window"}, true},
        {{"/usr/bin/lorvane", "--snapshot"}, true},
        {{"/usr/bin/lorvane", "-snapshot-bottom"}, true},
        {{"/usr/bin/lorvane", "--snapshot-bottom"}, false},
        {{"/usr/bin/lorvane", "--scene=home", "--snapshot-height=900"}, false},
        {{"/usr/bin/lorvane", "--snapshot-"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        EXPECT_EQ(launchWantsUpdateChecker(c.arguments), c.wantsChecker);
    }
}

}  // namespace
}  // namespace update_schedule_test
}  // namespace tamsel
