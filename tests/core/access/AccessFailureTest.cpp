// Classification of Apple Music failures: the refusal record, page-load causes, ordinary
// failures, the log detail and the failure lines.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "LorvaneAsync/CancellationError.h"
#include "LorvaneCore/access/AccessFailure.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/access/LibraryGatewayHTTPError.h"
#include "LorvaneCore/access/LibraryImportDiagnostics.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/access/MusicTokenRequestError.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {
namespace access_failure_test {
namespace {

using Cause = AccessFailureCause;
using TokenProblem = AccessFailureCause::TokenProblem;
using ErrorPointer = std::shared_ptr<const std::exception>;
using std::nullopt;

// Builds errors of several types behind one base pointer and checks what the access rules make of
// each. The four builders return a shared pointer to a const std::exception, so one table can mix
// the types, and the rules get just a base reference from which they must recover the real type.
// Four tests walk such a table and compare each result with the value written beside the error.
// The log test instead sends failures through two loggers into one recording sink and compares the
// entries. Errors and sinks are built inside each test, so no test depends on another having run.
ErrorPointer dataRequest(std::int64_t status, std::optional<std::string> retryAfter = nullopt,
                         std::int64_t apiCode = 0, std::string title = "") {
    return std::make_shared<MusicDataRequestError>(status, apiCode, std::move(title), std::move(retryAfter));
}
ErrorPointer token(MusicTokenRequestError::Case errorCase) {
    return std::make_shared<MusicTokenRequestError>(errorCase);
}
// Takes the delay as seconds already parsed, where dataRequest carries the raw Retry-After text.
// In the rows below the unreadable flag goes with status 0 and no seconds.
ErrorPointer gateway(std::int64_t status, std::optional<std::int64_t> seconds = nullopt, bool unreadable = false) {
    return std::make_shared<LibraryGatewayHTTPError>(status, seconds, unreadable);
}
// The path leads to the value that failed to decode; left empty, it appears as path=- in the
// import diagnostic. The text "bad" goes into the error but into none of the expected strings.
ErrorPointer decoding(json::DecodingError::Case kind = json::DecodingError::Case::dataCorrupted,
                      std::vector<std::string> path = {}) {
    return std::make_shared<json::DecodingError>(kind, "bad", std::move(path));
}
ErrorPointer urlError(URLError::Case code) {
    return std::make_shared<URLError>(code);
}

TEST(LibraryGatewayHTTPErrorTest, ClassifiesAnyErrorIntoARefusalOrNone) {
    struct Row {
        ErrorPointer error;
        std::optional<LibraryGatewayHTTPError> expected;
    };
    // Retry-After is read leniently and never costs the status: " 7 " is trimmed to 7, while "-3"
    // and an HTTP date leave the seconds empty. The value 120 passes through whole, as the 60 s
    // cap belongs to the traffic and not to this record. A decoding error becomes status 0 with
    // the unreadable flag, whereas connection, cancellation, catalog and token errors give no
    // record at all.
    const Row rows[] = {
        {dataRequest(429, "120"), LibraryGatewayHTTPError(429, 120, false)},
        {dataRequest(503, " 7 "), LibraryGatewayHTTPError(503, 7, false)},
        {dataRequest(503, "-3"), LibraryGatewayHTTPError(503, nullopt, false)},
        {dataRequest(429, "Wed, 21 Oct 2015 07:28:00 GMT"), LibraryGatewayHTTPError(429, nullopt, false)},
        {dataRequest(404), LibraryGatewayHTTPError(404, nullopt, false)},
        {decoding(), LibraryGatewayHTTPError(0, nullopt, true)},
        {gateway(502, 4), LibraryGatewayHTTPError(502, 4, false)},
        {gateway(0, nullopt, true), LibraryGatewayHTTPError::unreadable()},
        {urlError(URLError::Case::timedOut), nullopt},
        {std::make_shared<async::CancellationError>(), nullopt},
        {std::make_shared<CatalogError>(CatalogError(CatalogError::Case::resourceUnavailable)), nullopt},
        {token(MusicTokenRequestError::Case::userTokenRequestFailed), nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error->what());
        // The static type here is the base class, so a match depends on the error's dynamic type.
        // A row with nullopt passes only if the result is empty, not if it is a record with status
        // 0.
        EXPECT_EQ(LibraryGatewayHTTPError::from(*row.error), row.expected);
    }
}

TEST(LibraryGatewayHTTPErrorTest, ClassifiesAThrownErrorAndEqualityComparesAllFields) {
    // This overload takes a std::exception_ptr, the form in which a caught error of unknown type
    // is kept.
    EXPECT_EQ(LibraryGatewayHTTPError::from(std::make_exception_ptr(LibraryGatewayHTTPError(429, 3, false))),
              LibraryGatewayHTTPError(429, 3, false));
    // An int can be thrown but is no std::exception, so classification must cope with a pointer
    // that has no such object behind it.
    EXPECT_EQ(LibraryGatewayHTTPError::from(std::make_exception_ptr(42)), nullopt);
    // A null pointer means that nothing was thrown. It must be tested for before any rethrow,
    // since rethrowing a null exception_ptr is undefined behaviour.
    EXPECT_EQ(LibraryGatewayHTTPError::from(std::exception_ptr()), nullopt);
    // No delay and a delay of zero seconds are different answers, so the optional itself has to be
    // compared, not a value with a default of 0.
    EXPECT_NE(LibraryGatewayHTTPError(429, nullopt, false), LibraryGatewayHTTPError(429, 0, false));
    // These two differ in the flag alone: both have status 0 and no seconds.
    EXPECT_NE(LibraryGatewayHTTPError(0, nullopt, false), LibraryGatewayHTTPError::unreadable());
}

TEST(AccessFailureTest, PageLoadCauseAndOrdinaryFailureTable) {
    using C = MusicTokenRequestError::Case;
    struct Row {
        ErrorPointer error;
        Cause cause;
        bool ordinary;
    };
    // Cause and ordinariness are separate answers, and one does not follow from the other. A
    // DecodingError and an unreadable gateway record share the cause unreadableRefusal, yet only
    // the first is ordinary. Of the statuses here, 429, 500 and 503 are not ordinary, while 403,
    // 404 and 501 are, so 5xx as a whole is no valid shortcut. Among token errors, only the two
    // failed token requests are not ordinary. A revoked token shares its cause with a denied
    // permission, and a missing sign-in shares one with an unacknowledged privacy notice.
    const Row rows[] = {
        {urlError(URLError::Case::notConnectedToInternet), Cause::connection(URLError::Case::notConnectedToInternet),
         true},
        {urlError(URLError::Case::badURL), Cause::connection(URLError::Case::badURL), true},
        {token(C::developerTokenRequestFailed), Cause::token(TokenProblem::developerTokenFailed), false},
        {token(C::userTokenRequestFailed), Cause::token(TokenProblem::userTokenFailed), false},
        {token(C::permissionDenied), Cause::token(TokenProblem::permissionDenied), true},
        {token(C::userTokenRevoked), Cause::token(TokenProblem::permissionDenied), true},
        {token(C::userNotSignedIn), Cause::token(TokenProblem::accountNotReady), true},
        {token(C::privacyAcknowledgementRequired), Cause::token(TokenProblem::accountNotReady), true},
        {token(C::unknown), Cause::token(TokenProblem::unknown), true},
        {std::make_shared<CatalogError>(CatalogError(CatalogError::Case::resourceUnavailable)), Cause::refused(404), true},
        {std::make_shared<CatalogError>(CatalogError(CatalogError::Case::authorizationRequired)), Cause::notAuthorized(), true},
        {dataRequest(503), Cause::refused(503), false},
        {dataRequest(429, "5"), Cause::refused(429), false},
        {dataRequest(404), Cause::refused(404), true},
        {dataRequest(501), Cause::refused(501), true},
        {gateway(500), Cause::refused(500), false},
        {gateway(403), Cause::refused(403), true},
        {gateway(0, nullopt, true), Cause::unreadableRefusal(), false},
        {decoding(), Cause::unreadableRefusal(), true},
        {std::make_shared<async::CancellationError>(), Cause::other(), true},
        {std::make_shared<std::runtime_error>("local"), Cause::other(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error->what());
        EXPECT_EQ(pageLoadCause(*row.error), row.cause);
        EXPECT_EQ(isOrdinaryFailure(*row.error), row.ordinary);
    }
}

TEST(AccessFailureTest, DetailNamesTheAppleMusicPartOfAFailure) {
    struct Row {
        ErrorPointer error;
        std::string detail;
    };
    // Each detail that isn't empty starts with a space, so it can be appended straight to a
    // diagnostic, as the alert line in the log test shows. The gateway's 4 seconds are left out. A
    // DecodingError gives no detail, although LibraryGatewayHTTPError::from turns it into an
    // unreadable record: the detail goes by the error itself and not by that record.
    const Row rows[] = {
        {token(MusicTokenRequestError::Case::userTokenRevoked), " musicKitCase=userTokenRevoked"},
        {gateway(0, nullopt, true), " unreadableAnswer=true"},
        {gateway(503, 4), " status=503"},
        {dataRequest(429, "3", 42900, "Too Many Requests"), " status=429 apiCode=42900 title=Too Many Requests"},
        {urlError(URLError::Case::timedOut), ""},
        {decoding(), ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(accessFailureDetail(*row.error), row.detail);
    }
}

TEST(LibraryImportDiagnosticsTest, DescribeGivesPhaseTypeDomainCodeAndAPathWithoutUserData) {
    using Kind = json::DecodingError::Case;
    struct Row {
        ErrorPointer error;
        std::string text;
    };
    // A path can hold a key taken from the user's own data, so the diagnostic must not copy every
    // component. "Index 3" becomes [3], data, attributes and next stay readable, and "My Secret
    // Song" is replaced by *. The code follows the kind of decoding error: 4865 for keyNotFound,
    // 4864 for the other two. A gateway refusal shows code=1 and not its status 429, which is the
    // detail's part to give.
    const Row rows[] = {
        {urlError(URLError::Case::notConnectedToInternet),
         "phase=songs type=URLError domain=NSURLErrorDomain code=-1009"},
        {decoding(Kind::typeMismatch, {"data", "Index 3", "attributes", "My Secret Song"}),
         "phase=songs type=DecodingError domain=NSCocoaErrorDomain code=4864 decoding=typeMismatch "
         "path=data.[3].attributes.*"},
        {decoding(Kind::keyNotFound, {"next"}),
         "phase=songs type=DecodingError domain=NSCocoaErrorDomain code=4865 decoding=keyNotFound path=next"},
        {decoding(Kind::dataCorrupted),
         "phase=songs type=DecodingError domain=NSCocoaErrorDomain code=4864 decoding=dataCorrupted path=-"},
        {std::make_shared<CatalogError>(CatalogError(CatalogError::Case::resourceUnavailable)),
         "phase=songs type=CatalogError domain=lorvane.CatalogError code=1"},
        {gateway(429), "phase=songs type=LibraryGatewayHTTPError domain=lorvane.LibraryGatewayHTTPError code=1"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(LibraryImportDiagnostics::describe("songs", *row.error), row.text);
    }
}

TEST(AccessFailureLogTest, FailureLinesCarryAPublicDiagnosticAndAPrivateDescription) {
    // Both loggers write to this one sink, so its entries stand in the order of the calls below.
    const auto sink = std::make_shared<RecordingLogSink>();
    const Log log = importLogger(sink);
    // With the flag set, the description is written out; the logger above puts <private> in its
    // place.
    const Log revealing = importLogger(sink, true);
    EXPECT_EQ(log.category(), "LibraryImport");

    // The phase "alert" comes from the function, as "page" does in the next call; only
    // logImportFailure is given its phase by the caller. The status, apiCode and title are the
    // failure's detail, set between the diagnostic and the description.
    logAlertShown(log, *dataRequest(503, nullopt, 50300, "Service Unavailable"));
    logPageReadFailure(log, *urlError(URLError::Case::timedOut));
    logImportFailure(revealing, "playlists", CatalogError(CatalogError::Case::resourceUnavailable));

    const std::vector<RecordingLogSink::Entry> expected{
        {LogLevel::error, "LibraryImport",
         "Alert shown: phase=alert type=MusicDataRequestError domain=lorvane.MusicDataRequestError code=1 "
         "status=503 apiCode=50300 title=Service Unavailable description=<private>"},
        {LogLevel::error, "LibraryImport",
         "Page read failed: phase=page type=URLError domain=NSURLErrorDomain code=-1001 description=<private>"},
        {LogLevel::error, "LibraryImport",
         "Import failed: phase=playlists type=CatalogError domain=lorvane.CatalogError code=1 "
         "description=This music is currently unavailable."},
    };
    // Comparing the whole list also checks the level, the category, the order and that no call
    // wrote a second line.
    EXPECT_EQ(sink->entries(), expected);
}

TEST(CatalogErrorTest, CasesHaveTheirDescriptionsAndCompareByCase) {
    EXPECT_EQ(CatalogError(CatalogError::Case::authorizationRequired).description(), "Allow access to Apple Music to continue.");
    EXPECT_EQ(CatalogError(CatalogError::Case::resourceUnavailable).description(), "This music is currently unavailable.");
    EXPECT_EQ(CatalogError(CatalogError::Case::resourceUnavailable), CatalogError(CatalogError::Case::resourceUnavailable));
    EXPECT_NE(CatalogError(CatalogError::Case::resourceUnavailable), CatalogError(CatalogError::Case::authorizationRequired));
    // Unequal values may share a hash under the standard's rules, so this asks more than a hash
    // must give: the case has to feed into it, and these two cases must not collide.
    EXPECT_NE(std::hash<CatalogError>{}(CatalogError(CatalogError::Case::resourceUnavailable)),
              std::hash<CatalogError>{}(CatalogError(CatalogError::Case::authorizationRequired)));
}

}  // namespace
}  // namespace access_failure_test
}  // namespace lorvane
