// Reading a thrown error's family once, by its own domain: each family's view, errors that share
// a platform domain with a family without being of it, and exceptions that are not ours.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "LorvaneCore/access/AccessFailure.h"
#include "LorvaneCore/access/ClassifiedError.h"
#include "LorvaneCore/access/LibraryGatewayHTTPError.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/access/MusicTokenRequestError.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {
namespace classified_error_test {
namespace {

// An error of ours that gives a family's domain without being of that family, as the store's
// coder shares the decoders' platform domain.
class SharingDomain final : public Error {
public:
    explicit SharingDomain(std::string domain) : domain_(std::move(domain)) {}
    std::string description() const override { return "Its own text."; }
    std::string domain() const override { return domain_; }
    int code() const override { return 4864; }

private:
    std::string domain_;
};

enum class View { none, url, token, catalog, refusal, request, decoding };

View viewOf(const ClassifiedError& classified) {
    if (classified.as<URLError>()) return View::url;
    if (classified.as<MusicTokenRequestError>()) return View::token;
    if (classified.as<CatalogError>()) return View::catalog;
    if (classified.as<LibraryGatewayHTTPError>()) return View::refusal;
    if (classified.as<MusicDataRequestError>()) return View::request;
    if (classified.as<json::DecodingError>()) return View::decoding;
    return View::none;
}

TEST(ClassifiedError, EachErrorIsReadAsItsOwnFamilyOnly) {
    struct Case {
        const char* name;
        std::shared_ptr<const std::exception> thrown;
        View view;
        bool ours;
        // What the alert and a page's notice make of it.
        bool ordinary;
        bool otherCause;
    };
    const Case cases[] = {
        {"connection", std::make_shared<URLError>(URLError::Case::timedOut), View::url, true, true, false},
        {"token", std::make_shared<MusicTokenRequestError>(MusicTokenRequestError::Case::userTokenRequestFailed),
         View::token, true, false, false},
        {"catalog", std::make_shared<CatalogError>(CatalogError::Case::resourceUnavailable), View::catalog, true, true, false},
        {"refusal", std::make_shared<LibraryGatewayHTTPError>(503, std::nullopt, false), View::refusal, true, false, false},
        {"request", std::make_shared<MusicDataRequestError>(500, 0, "", std::nullopt), View::request, true, false, false},
        {"decoding", std::make_shared<json::DecodingError>(json::DecodingError::Case::dataCorrupted, "x"), View::decoding,
         true, true, false},
        {"the decoders' domain, another type", std::make_shared<SharingDomain>(json::DecodingError::errorDomain),
         View::none, true, true, true},
        {"the connection domain, another type", std::make_shared<SharingDomain>(URLError::errorDomain), View::none, true,
         true, true},
        {"not ours", std::make_shared<std::runtime_error>("disk"), View::none, false, true, true},
    };
    for (const Case& c : cases) {
        const ClassifiedError classified(*c.thrown);
        EXPECT_EQ(viewOf(classified), c.view) << c.name;
        EXPECT_EQ(classified.error() != nullptr, c.ours) << c.name;
        EXPECT_EQ(classified.description().empty(), !c.ours) << c.name;
        EXPECT_EQ(isOrdinaryFailure(*c.thrown), c.ordinary) << c.name;
        EXPECT_EQ(pageLoadCause(*c.thrown) == AccessFailureCause::other(), c.otherCause) << c.name;
    }
}

}  // namespace
}  // namespace classified_error_test
}  // namespace lorvane
