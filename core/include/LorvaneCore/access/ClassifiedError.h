// ClassifiedError: a thrown error classified once, for every place that tells errors apart (the
// alert, page notices, the traffic gate, import diagnostics): its own domain and code, its fixed
// text, and the typed view of the families that carry more than a code.
#pragma once

#include <exception>
#include <string>
#include <variant>

namespace lorvane {

class Error;
class URLError;
class MusicTokenRequestError;
class CatalogError;
class LibraryGatewayHTTPError;
class MusicDataRequestError;
namespace json {
class DecodingError;
}

class ClassifiedError {
public:
    // One of the families read by domain, or none (an error of another family, or not ours).
    using Family = std::variant<std::monostate, const URLError*, const MusicTokenRequestError*, const CatalogError*,
                                const LibraryGatewayHTTPError*, const MusicDataRequestError*, const json::DecodingError*>;

    // Holds a view of `thrown`, which outlives this object.
    explicit ClassifiedError(const std::exception& thrown);

    // Null for an exception that is not one of ours.
    const Error* error() const { return error_; }
    // The error's fixed user-facing text; empty for an exception that is not one of ours.
    std::string description() const;
    const Family& family() const { return family_; }
    // The typed view when the error is of that family, else null.
    template <class T>
    const T* as() const {
        const auto* typed = std::get_if<const T*>(&family_);
        return typed ? *typed : nullptr;
    }

private:
    const Error* error_;
    Family family_;
};

}  // namespace lorvane
