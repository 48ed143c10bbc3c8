// LibraryImportStatus: where the library import stands: running (with its run), failed,
// completed (with its totals), idle, interrupted, or closed while importing.
#pragma once

#include <optional>
#include <variant>

#include "LorvaneCore/library/LibraryImportFailureCause.h"
#include "LorvaneCore/library/LibraryImportRun.h"
#include "LorvaneCore/library/LibraryImportTotals.h"
#include "LorvaneCore/library/LibraryImportUpdate.h"
#include "LorvaneCore/foundation/Date.h"

namespace lorvane {

class LibraryImportStatus {
public:
    struct Running {
        LibraryImportRun run;
        bool operator==(const Running&) const = default;
    };
    struct Failed {
        // The user snapshot held an imported library when the import started; it stays.
        bool keepsPreviousLibrary = false;
        LibraryImportFailureCause cause = LibraryImportFailureCause::unknown;
        bool operator==(const Failed&) const = default;
    };
    struct Completed {
        LibraryImportTotals totals;
        bool operator==(const Completed&) const = default;
    };
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct Interrupted {
        bool operator==(const Interrupted&) const = default;
    };
    struct ClosedWhileImporting {
        bool operator==(const ClosedWhileImporting&) const = default;
    };

    // In declaration order.
    using Value = std::variant<Running, Failed, Completed, Idle, Interrupted, ClosedWhileImporting>;

    // Idle.
    LibraryImportStatus() : value_(Idle{}) {}
    LibraryImportStatus(Value value) : value_(std::move(value)) {}

    static LibraryImportStatus running(LibraryImportRun run) { return Value(Running{std::move(run)}); }
    static LibraryImportStatus failed(bool keepsPreviousLibrary, LibraryImportFailureCause cause) {
        return Value(Failed{keepsPreviousLibrary, cause});
    }
    static LibraryImportStatus completed(LibraryImportTotals totals) { return Value(Completed{totals}); }
    static LibraryImportStatus idle() { return Value(Idle{}); }
    static LibraryImportStatus interrupted() { return Value(Interrupted{}); }
    static LibraryImportStatus closedWhileImporting() { return Value(ClosedWhileImporting{}); }

    // The status at launch: closedWhileImporting when an import's start date survived (the
    // application was closed during it), else idle.
    static LibraryImportStatus restored(std::optional<Date> importStartedAt);

    const Value& value() const { return value_; }
    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value_);
    }

    bool isRunning() const { return is<Running>(); }
    std::optional<LibraryImportRun> run() const;

    // A running status with the update applied to its run; any other status unchanged (a report
    // that arrives after the import ended changes nothing).
    LibraryImportStatus applying(const LibraryImportUpdate& update) const;

    bool operator==(const LibraryImportStatus&) const = default;

private:
    Value value_;
};

}  // namespace lorvane
