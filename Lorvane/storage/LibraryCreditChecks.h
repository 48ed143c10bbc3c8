// LibraryCreditChecks: where the local store keeps the artist credits' check dates of library
// songs whose rows it does not rewrite. A refresh re-dates thousands of songs at once; instead of
// every song's row, a few rows name one date and the songs checked then.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/Track.h"
#include "Lorvane/storage/LoadedRow.h"

namespace lorvane {

class StoreContext;

class LibraryCreditChecks {
public:
    // The rows' area; no list of the snapshot has it, so a loader that does not know it skips it.
    static constexpr const char* areaText = "libraryCreditChecks";

    // Two tracks whose stored rows may stay as they are: equal but for the check date.
    static bool sameRow(const Track& a, const Track& b);

    // The checks the store's rows hold (none in a store written before they existed).
    static LibraryCreditChecks load(StoreContext& context);
    // The same from rows of the checks' area already read, by position.
    static LibraryCreditChecks load(const std::vector<LoadedRow>& rows);
    // Gives the songs named by a check its date; every other song keeps its row's.
    void apply(std::vector<Track>& library) const;

    // Brings the check rows in line with `current`, given that the library rows held `previous`
    // and that each song of `current` whose row differs from its previous one in anything but the
    // date (sameRow) has just been written whole. Writes through the context (pending until the
    // store commits) and answers the checks as they then stand; this object is unchanged.
    LibraryCreditChecks written(StoreContext& context, const std::vector<Track>& previous,
                                const std::vector<Track>& current) const;

    std::size_t checkCount() const { return checks_.size(); }

private:
    struct Check {
        std::optional<Date> date;
        std::vector<std::string> songs;
        bool operator==(const Check&) const = default;
    };

    static std::string dateIdentity(std::int64_t number);
    static std::string songsIdentity(std::int64_t number);

    // By number, which is also the rows' position.
    std::map<std::int64_t, Check> checks_;
};

}  // namespace lorvane
