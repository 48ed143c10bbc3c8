// The catalog service's one error: access not granted, or the music asked for is not there.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

class CatalogError final : public Error {
public:
    enum class Case { authorizationRequired, resourceUnavailable };


    explicit CatalogError(Case errorCase) : case_(errorCase) {}

    Case errorCase() const { return case_; }
    std::string description() const override;
    // The family ClassifiedError reads an error of this type by.
    static constexpr const char* errorDomain = "lorvane.CatalogError";
    std::string domain() const override { return errorDomain; }
    int code() const override { return static_cast<int>(case_); }

    bool operator==(const CatalogError& other) const { return case_ == other.case_; }

private:
    Case case_;
};

template <>
struct RawValues<CatalogError::Case> {
    using C = CatalogError::Case;
    static constexpr std::string_view typeName = "CatalogError";
    static constexpr std::array cases{
        std::pair{C::authorizationRequired, std::string_view("authorizationRequired")},
        std::pair{C::resourceUnavailable, std::string_view("resourceUnavailable")},
    };
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::CatalogError> {
    std::size_t operator()(const lorvane::CatalogError& error) const noexcept {
        return std::hash<int>{}(static_cast<int>(error.errorCase()));
    }
};
