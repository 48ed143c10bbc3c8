// Loading the check rows, and writing what a save changed: a check whose songs were all checked
// again takes the new date in place, and only songs that part from their check's date move.
#include "Lorvane/storage/LibraryCreditChecks.h"

#include <tuple>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/IdentityKeyTable.h"
#include "Lorvane/storage/StorageAreaElements.h"
#include "Lorvane/storage/StoreContext.h"

namespace lorvane {

namespace {

std::string dateText(const std::optional<Date>& date) { return date ? json::encodeText(*date) : std::string("null"); }

// Every key of the tables below is a stored identity text: one space holds them all.
constexpr std::uint8_t identitySpace = 0;

IdentityKey identityKey(std::string_view identity) { return {identitySpace, identity}; }

// The song's stored identity, held in `text` until the next song's: the tables keep their own copies.
IdentityKey identityKey(const Track& track, std::string& text) {
    text = storageIdentity(track);
    return identityKey(text);
}

}  // namespace

bool LibraryCreditChecks::sameRow(const Track& a, const Track& b) {
    auto fields = [](const Track& t) {
        return std::tie(t.id, t.title, t.artist, t.album, t.duration, t.artworkURL, t.isrc, t.catalogID, t.trackNumber,
                        t.discNumber, t.creditedArtists);
    };
    return fields(a) == fields(b);
}

std::string LibraryCreditChecks::dateIdentity(std::int64_t number) { return std::to_string(number) + ":checkedAt"; }
std::string LibraryCreditChecks::songsIdentity(std::int64_t number) { return std::to_string(number) + ":songs"; }

LibraryCreditChecks LibraryCreditChecks::load(StoreContext& context) {
    std::vector<LoadedRow> rows;
    for (StoreContext::EntityRow& row : context.fetchRows(areaText)) {
        rows.push_back({row.record.position, std::move(row.record.identity), std::move(row.record.payload)});
    }
    return load(rows);
}

LibraryCreditChecks LibraryCreditChecks::load(const std::vector<LoadedRow>& rows) {
    LibraryCreditChecks checks;
    for (const LoadedRow& row : rows) {
        Check& check = checks.checks_[row.position];
        if (row.identity == dateIdentity(row.position)) {
            check.date = row.payload == "null" ? std::nullopt : std::optional<Date>(json::decodeText<Date>(row.payload));
        } else if (row.identity == songsIdentity(row.position)) {
            check.songs = json::decodeText<std::vector<std::string>>(row.payload);
        }
    }
    return checks;
}

void LibraryCreditChecks::apply(std::vector<Track>& library) const {
    if (checks_.empty()) return;
    std::unordered_map<std::string_view, const Check*> checkOf;
    for (const auto& [number, check] : checks_) {
        for (const std::string& song : check.songs) checkOf[song] = &check;
    }
    for (Track& track : library) {
        const auto found = checkOf.find(storageIdentity(track));
        if (found != checkOf.end()) track.libraryArtistCreditsCheckedAt = found->second->date;
    }
}

LibraryCreditChecks LibraryCreditChecks::written(StoreContext& context, const std::vector<Track>& previous,
                                                 const std::vector<Track>& current) const {
    // Both lists by stored identity, in flat tables built and dropped with this save: a library's
    // worth of identities, whose few large blocks go back to the system when the save ends rather
    // than staying resident as a node and a text per song between the rows kept.
    std::string identity;
    IdentityKeyTable<const Track*> before;
    before.reserve(previous.size());
    for (const Track& track : previous) before.tryEmplace(identityKey(track, identity), &track);
    struct Song {
        const Track* track;
        // Its row was written whole by this save, so the row itself holds its date.
        bool rowWritten;
        // A check names it.
        bool checked = false;
    };
    IdentityKeyTable<Song> songs;
    songs.reserve(current.size());
    for (const Track& track : current) {
        const IdentityKey key = identityKey(track, identity);
        const Track* const* found = before.find(key);
        songs.tryEmplace(key, Song{&track, found == nullptr || !sameRow(**found, track)});
    }

    LibraryCreditChecks next;
    // Songs whose date neither a check nor their row holds any more, by the date they need.
    std::map<std::optional<Date>, std::vector<std::string>> movers;
    for (const auto& [number, check] : checks_) {
        // The check keeps the date most of its remaining songs now have: a refresh that checked
        // them all again changes one date and no list.
        std::map<std::optional<Date>, std::size_t> tally;
        for (const std::string& song : check.songs) {
            if (const Song* found = songs.find(identityKey(song))) ++tally[found->track->libraryArtistCreditsCheckedAt];
        }
        if (tally.empty()) continue;
        std::optional<Date> date = check.date;
        std::size_t most = tally.contains(date) ? tally[date] : 0;
        for (const auto& [candidate, count] : tally) {
            if (count > most) {
                most = count;
                date = candidate;
            }
        }
        Check kept{date, {}};
        for (const std::string& song : check.songs) {
            Song* found = songs.find(identityKey(song));
            if (found == nullptr) continue;
            found->checked = true;
            const std::optional<Date>& now = found->track->libraryArtistCreditsCheckedAt;
            if (now == date) {
                kept.songs.push_back(song);
            } else if (!found->rowWritten) {
                movers[now].push_back(song);
            }
        }
        if (!kept.songs.empty()) next.checks_.emplace(number, std::move(kept));
    }
    // A song no check names has its date in its row: as the previous list had it, unless the row
    // was just written whole.
    for (const Track& track : current) {
        const IdentityKey key = identityKey(track, identity);
        const Song* song = songs.find(key);
        if (song->checked || song->rowWritten) continue;
        const Track* was = *before.find(key);
        if (was->libraryArtistCreditsCheckedAt != track.libraryArtistCreditsCheckedAt) {
            movers[track.libraryArtistCreditsCheckedAt].push_back(identity);
        }
    }
    before = {};
    songs = {};
    std::int64_t nextNumber = checks_.empty() ? 0 : checks_.rbegin()->first + 1;
    for (auto& [date, moving] : movers) {
        Check* joined = nullptr;
        for (auto& [number, check] : next.checks_) {
            if (check.date == date) {
                joined = &check;
                break;
            }
        }
        if (joined == nullptr) joined = &next.checks_.emplace(nextNumber++, Check{date, {}}).first->second;
        joined->songs.insert(joined->songs.end(), moving.begin(), moving.end());
    }

    // Only the rows that differ are written.
    std::map<std::string, std::int64_t> rowIDs;
    if (!checks_.empty() || !next.checks_.empty()) {
        for (const StoreContext::EntityRow& row : context.fetchRows(areaText)) rowIDs.emplace(row.record.identity, row.rowID);
    }
    auto put = [&](std::int64_t number, const std::string& identity, const std::string& payload) {
        const auto row = rowIDs.find(identity);
        if (row != rowIDs.end()) {
            context.setPayload(row->second, payload, std::nullopt);
            rowIDs.erase(row);
        } else {
            context.insert(StorageEntityRecord(std::string(areaText) + ":" + identity, areaText, identity, number,
                                               std::nullopt, payload));
        }
    };
    for (const auto& [number, check] : next.checks_) {
        const auto old = checks_.find(number);
        const bool known = old != checks_.end() && rowIDs.contains(dateIdentity(number)) && rowIDs.contains(songsIdentity(number));
        if (!known || old->second.date != check.date) put(number, dateIdentity(number), dateText(check.date));
        else rowIDs.erase(dateIdentity(number));
        if (!known || old->second.songs != check.songs) put(number, songsIdentity(number), json::encodeText(check.songs));
        else rowIDs.erase(songsIdentity(number));
    }
    // Rows of checks that no song names any more go.
    for (const auto& [identity, rowID] : rowIDs) context.deleteRow(rowID);
    return next;
}

}  // namespace lorvane
