// StoreFailureLog: the lines written when the user's data could not be saved or read as planned:
// which kinds of data a refused save held, and the error with the engine's own words where it has some.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane {

struct StoreFailureLog {
    // The store's area texts of the lists in which the two snapshots differ, then
    // "librarySyncedAt" when that differs, joined with ", "; "nothing" when they are equal.
    static std::string changedData(const UserSnapshot& before, const UserSnapshot& after);
    // The error's description, family and code, and the engine's message for a database error.
    static std::string errorText(std::exception_ptr error);
    // "Save refused: data=... error=..." at error level.
    static void logRefusedSave(const Log& log, std::string_view data, std::exception_ptr error);
};

}  // namespace lorvane
