// How the application model runs: the standard profile, or the sandbox-validation profile that
// keeps its own settings and store in a separate, checked folder under Application Support.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

enum class LorvaneExecutionProfile { standard, sandboxValidation };

class ValidationStorageError final : public Error {
public:
    enum class Case { unexpectedApplication, unsafeLocation };

    explicit ValidationStorageError(Case errorCase) : case_(errorCase) {}

    Case errorCase() const { return case_; }
    // No text of its own: the application's generic message.
    std::string description() const override;
    std::string domain() const override { return "lorvane.ValidationStorageError"; }
    int code() const override { return static_cast<int>(case_); }

    bool operator==(const ValidationStorageError& other) const { return case_ == other.case_; }

private:
    Case case_;
};

inline constexpr const char* validationStorageFolderName = "LorvaneSandboxValidation";
// The most entries (files and folders at any depth) the validation folder may hold.
inline constexpr int validationStorageEntryLimit = 10000;

std::filesystem::path validationStorageFolder(const std::filesystem::path& applicationSupport);

// Checks, creates and inspects the validation folder of the running application. Refusals are
// ValidationStorageError; file-system failures pass on as FileSystemError.
void prepareValidationStorage(LorvaneExecutionProfile profile, const std::optional<std::string>& bundleIdentifier,
             const std::filesystem::path& applicationSupport);

void validateValidationRoot(const std::filesystem::path& folder, const std::filesystem::path& applicationSupport);
void validateValidationTree(const std::filesystem::path& folder);

}  // namespace lorvane
