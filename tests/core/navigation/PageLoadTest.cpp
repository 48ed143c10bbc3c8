// Page-load states: the transition table, the queries the notices use, and the classification
// of a failure's cause into a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {
namespace page_load_test {
namespace {

using Reason = PageLoad::Reason;
using Cause = Reason::Cause;
using Token = Reason::TokenProblem;

TEST(PageLoad, SlowDelayIsFourSeconds) {
    // The conversion to milliseconds lets the constant be declared in a coarser unit, such as
    // seconds, without changing this check.
    EXPECT_EQ(std::chrono::milliseconds(PageLoad::slowDelay).count(), 4000);
}

// The next state comes from the shown content alone. Each of the four values is tried from a
// ready, a failed and a slow page, so a leftover failure or delay cannot leak into a new load.
TEST(PageLoad, StartingDependsOnlyOnWhatThePageShows) {
    const std::vector<std::pair<PageLoad::Shown, PageLoad>> cases{
        {PageLoad::Shown::nothing, PageLoad::loading()},
        {PageLoad::Shown::fresh, PageLoad::ready()},
        {PageLoad::Shown::stale, PageLoad::refreshing()},
        {PageLoad::Shown::more, PageLoad::loadingMore()},
    };
    for (const auto& [shown, expected] : cases) {
        for (const auto& before : {PageLoad::ready(), PageLoad::failed(Reason::offline), PageLoad::slow()}) {
            EXPECT_EQ(before.starting(shown), expected);
        }
    }
}

// Each row gives one state and the result of the four transitions from it. Only the four busy
// states react; ready and the three failure states return themselves, so a late signal from an
// ended load changes nothing.
TEST(PageLoad, TransitionTable) {
    // The two reasons differ on purpose: r is passed to failing, while x is already held by the
    // failure rows. A failed page that took over the newer reason would show up as r instead of x.
    const Reason r = Reason::noPermission;
    const Reason x = Reason::offline;
    struct Row {
        PageLoad current;
        PageLoad slowed, showingSaved, finished, failing;
    };
    // What is on screen decides how a failure ends: loading and slow become failed, refreshing
    // becomes keptSaved, and loadingMore becomes moreFailed. Saved content turns loading or slow
    // into refreshing, after which slowed no longer has an effect.
    const std::vector<Row> rows{
        {PageLoad::ready(), PageLoad::ready(), PageLoad::ready(), PageLoad::ready(), PageLoad::ready()},
        {PageLoad::loading(), PageLoad::slow(), PageLoad::refreshing(), PageLoad::ready(), PageLoad::failed(r)},
        {PageLoad::slow(), PageLoad::slow(), PageLoad::refreshing(), PageLoad::ready(), PageLoad::failed(r)},
        {PageLoad::refreshing(), PageLoad::refreshing(), PageLoad::refreshing(), PageLoad::ready(),
         PageLoad::keptSaved(r)},
        {PageLoad::loadingMore(), PageLoad::loadingMore(), PageLoad::loadingMore(), PageLoad::ready(),
         PageLoad::moreFailed(r)},
        {PageLoad::failed(x), PageLoad::failed(x), PageLoad::failed(x), PageLoad::failed(x), PageLoad::failed(x)},
        {PageLoad::keptSaved(x), PageLoad::keptSaved(x), PageLoad::keptSaved(x), PageLoad::keptSaved(x),
         PageLoad::keptSaved(x)},
        {PageLoad::moreFailed(x), PageLoad::moreFailed(x), PageLoad::moreFailed(x), PageLoad::moreFailed(x),
         PageLoad::moreFailed(x)},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        // The four calls all start from the same const state. Transitions return a new value and
        // leave the current one untouched, so their order here does not matter.
        EXPECT_EQ(row.current.slowed(), row.slowed);
        EXPECT_EQ(row.current.showingSaved(), row.showingSaved);
        EXPECT_EQ(row.current.finished(), row.finished);
        EXPECT_EQ(row.current.failing(r), row.failing);
    }
}

// Busy covers the four running states. Loading more and its failure are not page level, as they
// concern only the end of a page already shown. No content holds for loading, slow and failed, but
// not for refreshing or keptSaved, which have something to show.
TEST(PageLoad, QueriesByState) {
    struct Row {
        PageLoad state;
        bool busy, pageLevel, noContent, needsAuthorization;
        std::optional<Reason> reason;
    };
    // needsAuthorization follows the reason and not the state: the three failures with
    // noPermission answer true, while the last row, also failed but with noSubscription, answers
    // false.
    const std::vector<Row> rows{
        {PageLoad::ready(), false, false, false, false, std::nullopt},
        {PageLoad::loading(), true, true, true, false, std::nullopt},
        {PageLoad::slow(), true, true, true, false, std::nullopt},
        {PageLoad::refreshing(), true, true, false, false, std::nullopt},
        {PageLoad::loadingMore(), true, false, false, false, std::nullopt},
        {PageLoad::failed(Reason::noPermission), false, true, true, true, Reason::noPermission},
        {PageLoad::keptSaved(Reason::noPermission), false, true, false, true, Reason::noPermission},
        {PageLoad::moreFailed(Reason::noPermission), false, false, false, true, Reason::noPermission},
        {PageLoad::failed(Reason::noSubscription), false, true, true, false, Reason::noSubscription},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(row.state.isBusy(), row.busy);
        EXPECT_EQ(row.state.isPageLevel(), row.pageLevel);
        EXPECT_EQ(row.state.hasNoContent(), row.noContent);
        EXPECT_EQ(row.state.needsAuthorization(), row.needsAuthorization);
        EXPECT_EQ(row.state.reason(), row.reason);
    }
}

// The same reason in two different states is unequal, and so is the same state with two reasons. A
// default-constructed value is ready, and equal values must hash alike to work as keys in hashed
// containers.
TEST(PageLoad, EqualityComparesCaseAndReason) {
    EXPECT_NE(PageLoad::failed(Reason::offline), PageLoad::failed(Reason::unknown));
    EXPECT_NE(PageLoad::failed(Reason::offline), PageLoad::keptSaved(Reason::offline));
    EXPECT_NE(PageLoad::loading(), PageLoad::slow());
    EXPECT_EQ(PageLoad(), PageLoad::ready());
    EXPECT_EQ(std::hash<PageLoad>{}(PageLoad::failed(Reason::unavailable)),
              std::hash<PageLoad>{}(PageLoad::failed(Reason::unavailable)));
}

// The flag cannotPlayCatalog changes the outcome for just three of the causes here: refusals 401
// and 403, and a failed user token. With the flag set they mean noSubscription, otherwise
// appleMusic.
TEST(PageLoad, ReasonFromCause) {
    struct Row {
        Cause cause;
        bool cannotPlayCatalog;
        Reason expected;
    };
    std::vector<Row> rows;
    // These twelve causes must give the same reason for both flag values, which makes rows 0 to
    // 23. The flag-dependent rows follow from 24, the numbers that a failure trace prints.
    for (bool flag : {false, true}) {
        rows.push_back({Cause::connection(URLError::Case::timedOut), flag, Reason::offline});
        // A connection error is not automatically offline. An untrusted certificate means that a
        // server was reached, so it falls to unknown.
        rows.push_back({Cause::connection(URLError::Case::serverCertificateUntrusted), flag, Reason::unknown});
        rows.push_back({Cause::refused(404), flag, Reason::unavailable});
        rows.push_back({Cause::refused(500), flag, Reason::appleMusic});
        rows.push_back({Cause::refused(429), flag, Reason::appleMusic});
        rows.push_back({Cause::token(Token::developerTokenFailed), flag, Reason::appleMusic});
        rows.push_back({Cause::token(Token::permissionDenied), flag, Reason::noPermission});
        rows.push_back({Cause::token(Token::accountNotReady), flag, Reason::noSubscription});
        rows.push_back({Cause::token(Token::unknown), flag, Reason::unknown});
        rows.push_back({Cause::unreadableRefusal(), flag, Reason::appleMusic});
        rows.push_back({Cause::notAuthorized(), flag, Reason::noPermission});
        rows.push_back({Cause::other(), flag, Reason::unknown});
    }
    rows.push_back({Cause::refused(401), false, Reason::appleMusic});
    rows.push_back({Cause::refused(403), false, Reason::appleMusic});
    rows.push_back({Cause::refused(401), true, Reason::noSubscription});
    rows.push_back({Cause::refused(403), true, Reason::noSubscription});
    rows.push_back({Cause::token(Token::userTokenFailed), false, Reason::appleMusic});
    rows.push_back({Cause::token(Token::userTokenFailed), true, Reason::noSubscription});

    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(Reason(rows[i].cause, rows[i].cannotPlayCatalog), rows[i].expected);
    }
}

// The size check catches a code added to offlineCodes without being listed here, and the loop
// catches a listed code that is no longer classified as offline. A new offline code must therefore
// be added in both places.
TEST(PageLoad, EveryOfflineCodeMeansOffline) {
    const std::vector<URLError::Case> offline{
        URLError::Case::notConnectedToInternet, URLError::Case::networkConnectionLost, URLError::Case::timedOut,
        URLError::Case::cannotFindHost,         URLError::Case::cannotConnectToHost,   URLError::Case::dnsLookupFailed,
        URLError::Case::dataNotAllowed,         URLError::Case::internationalRoamingOff,
    };
    EXPECT_EQ(Reason::offlineCodes().size(), offline.size());
    for (URLError::Case code : offline) EXPECT_EQ(Reason(Cause::connection(code), false), Reason::offline);
    // A cancelled request says nothing about the network, so it must not produce the offline
    // reason.
    EXPECT_EQ(Reason(Cause::connection(URLError::Case::cancelled), false), Reason::unknown);
}

TEST(PageLoad, CausesCompareByCaseAndPayload) {
    EXPECT_EQ(Cause::refused(404), Cause::refused(404));
    EXPECT_NE(Cause::refused(404), Cause::refused(401));
    // Both of these causes lead to the reason unknown, yet they stay distinct as causes: equality
    // looks at the case and its payload, not at the resulting reason.
    EXPECT_NE(Cause::token(Token::unknown), Cause::other());
}

}  // namespace
}  // namespace page_load_test
}  // namespace lorvane
