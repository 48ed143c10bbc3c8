// Why the discovery catalog could not answer: no access, an answer that cannot be used, or the
// run's request budget spent. The controller decides what the screen shows for each.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class DiscoveryCatalogError final : public Error {
public:
    enum class Case { unavailable, invalidResponse, budgetExhausted };

    explicit DiscoveryCatalogError(Case errorCase) : case_(errorCase) {}
    static DiscoveryCatalogError unavailable() { return DiscoveryCatalogError(Case::unavailable); }
    static DiscoveryCatalogError invalidResponse() { return DiscoveryCatalogError(Case::invalidResponse); }
    static DiscoveryCatalogError budgetExhausted() { return DiscoveryCatalogError(Case::budgetExhausted); }

    Case errorCase() const { return case_; }
    std::string description() const override;
    std::string domain() const override { return "lorvane.DiscoveryCatalogError"; }
    int code() const override { return static_cast<int>(case_); }

    bool operator==(const DiscoveryCatalogError& other) const { return case_ == other.case_; }

private:
    Case case_;
};

}  // namespace lorvane
