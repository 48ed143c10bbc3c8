// Diagnostic texts of failures: type names from the runtime type, fixed domains and codes.
#include "LorvaneCore/access/LibraryImportDiagnostics.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "LorvaneCore/access/ClassifiedError.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

namespace {

// Builds one-line diagnostic texts of a failure from its type name, domain, code and, for JSON
// decoding failures, the path to the value that failed. describe joins these parts and leaves out
// the error's own message. Domain and code come from the classified Error when there is one, and
// otherwise from the runtime type name and the number 1. Path keys that are not in allowedKeys are
// masked, so they do not show up in the text.
std::string qualifiedTypeName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    // The demangler returns a buffer from malloc, so it has to be released with free and not with
    // delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         &std::free);
    // The mangled name stands in when demangling fails.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

std::string_view kindName(json::DecodingError::Case kind) {
    switch (kind) {
    case json::DecodingError::Case::typeMismatch: return "typeMismatch";
    case json::DecodingError::Case::valueNotFound: return "valueNotFound";
    case json::DecodingError::Case::keyNotFound: return "keyNotFound";
    case json::DecodingError::Case::dataCorrupted: return "dataCorrupted";
    }
    return "unknown";
}

// A list position travels in a coding path as "Index <n>".
std::string keyText(std::string_view key) {
    constexpr std::string_view indexPrefix = "Index ";
    // "Index 12" becomes "[12]", while "Index " alone or "Index 1a" fails a check, falls through
    // to the key list and comes out as "*".
    if (key.starts_with(indexPrefix) && key.size() > indexPrefix.size() &&
        key.substr(indexPrefix.size()).find_first_not_of("0123456789") == std::string_view::npos) {
        return "[" + std::string(key.substr(indexPrefix.size())) + "]";
    }
    return LibraryImportDiagnostics::allowedKeys().contains(key) ? std::string(key) : "*";
}

}  // namespace

// The set is built on the first call and shared afterwards; its views point at string literals,
// which live as long as the program. Keys match exactly, case included, and a key added here will
// appear in plain text in the diagnostics.
const std::unordered_set<std::string_view>& LibraryImportDiagnostics::allowedKeys() {
    static const std::unordered_set<std::string_view> keys{
        "data", "attributes", "relationships", "catalog", "artists", "albums", "playlists",
        "tracks", "id", "type", "name", "url", "isrc", "next", "href", "meta", "errors",
        "status", "code", "title", "detail", "artwork", "results", "resources", "items",
    };
    return keys;
}

std::string LibraryImportDiagnostics::typeName(const std::exception& error) {
    const std::string qualified = qualifiedTypeName(error);
    // Searching from the end drops every enclosing scope: a::b::C gives C.
    const auto separator = qualified.rfind("::");
    return separator == std::string::npos ? qualified : qualified.substr(separator + 2);
}

std::string LibraryImportDiagnostics::domain(const std::exception& error) {
    if (const Error* classified = ClassifiedError(error).error()) {
        return classified->domain();
    }
    std::string name = qualifiedTypeName(error);
    // Each "::" shrinks to a single dot, so a::b::C reads a.b.C; the search resumes just after the
    // dot that was written.
    for (auto at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) {
        name.replace(at, 2, ".");
    }
    return name;
}

long long LibraryImportDiagnostics::code(const std::exception& error) {
    const Error* classified = ClassifiedError(error).error();
    return classified != nullptr ? classified->code() : 1;
}

// Other errors give an empty text, which lets describe append the result without a test; the
// leading space parts it from the code.
std::string LibraryImportDiagnostics::decodingDetail(const std::exception& error) {
    const auto* decoding = ClassifiedError(error).as<json::DecodingError>();
    if (decoding == nullptr) {
        return {};
    }
    std::string path;
    for (const std::string& key : decoding->codingPath()) {
        if (!path.empty()) path += '.';
        path += keyText(key);
    }
    // A failure at the top level has no path and is written as "-"; the keys data, Index 3 and
    // name read "data.[3].name".
    return " decoding=" + std::string(kindName(decoding->errorCase())) + " path=" + (path.empty() ? "-" : path);
}

std::string LibraryImportDiagnostics::describe(std::string_view phase, const std::exception& error) {
    return "phase=" + std::string(phase) + " type=" + typeName(error) + " domain=" + domain(error) +
           " code=" + std::to_string(code(error)) + decodingDetail(error);
}

}  // namespace lorvane
