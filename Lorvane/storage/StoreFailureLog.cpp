// The refused save's line: the changed lists found by comparing them, the error told apart by type.
#include "Lorvane/storage/StoreFailureLog.h"

#include "LorvaneCore/foundation/Error.h"
#include "Lorvane/storage/StorageAreaElements.h"
#include "Platform/sqlite/SQLiteError.h"

namespace lorvane {

// Turns a refused save into one log line: changedData names what differs between two snapshots,
// errorText puts the exception into words, and logRefusedSave writes that text beside the names
// its caller passes in.
std::string StoreFailureLog::changedData(const UserSnapshot& before, const UserSnapshot& after) {
    std::string data;
    const auto add = [&data](std::string_view kind) {
        if (!data.empty()) data += ", ";
        data += kind;
    };
    forEachStorageArea([&](StorageArea area, auto member) {
        if (!(before.*member == after.*member)) add(rawValue(area));
    });
    // Compared after the walk over the areas, so this name comes last when it is there.
    if (before.librarySyncedAt != after.librarySyncedAt) add("librarySyncedAt");
    return data.empty() ? "nothing" : data;
}

std::string StoreFailureLog::errorText(std::exception_ptr error) {
    try {
        // The handlers are tried in order, so the database error, which adds the engine's message,
        // comes first. The pointer must hold an exception: rethrowing a null one is undefined.
        std::rethrow_exception(error);
    } catch (const platform::sqlite::SQLiteError& failure) {
        return failure.description() + " (" + failure.domain() + " " + std::to_string(failure.code()) + ": " +
               failure.message() + ")";
    } catch (const Error& failure) {
        return failure.description() + " (" + failure.domain() + " " + std::to_string(failure.code()) + ")";
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "an unknown error";
    }
}

void StoreFailureLog::logRefusedSave(const Log& log, std::string_view data, std::exception_ptr error) {
    log.error("Save refused: data=%{public}s error=%{public}s", data, errorText(error));
}

}  // namespace lorvane
