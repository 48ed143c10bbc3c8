// Artist-credit identification of library songs: adoption of usable credits, then one paced
// lookup at a time, with refusals held and repeated by the background rules.
#include "Lorvane/catalog/NativeLibraryArtistCredits.h"

#include <limits>
#include <unordered_set>

#include "Lorvane/catalog/AllPages.h"
#include "Lorvane/catalog/MusicCatalogService.h"
#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/NextTurn.h"
#include "LorvaneCore/access/LibraryGatewayHTTPError.h"
#include "LorvaneCore/access/LibraryImportDiagnostics.h"
#include "LorvaneCore/foundation/Text.h"

namespace lorvane::NativeLibraryArtistCredits {

namespace {

// Library songs due for a check are looked up one after another, and their artists and check dates
// are written back into the run's tracks. The function candidates picks the songs and identify
// walks them; a lookup descends through lookup, countedLookup and pacedLookup to artistRead, which
// handle outcome, counts, repeats and the request itself. A cancellation that reaches lookup is
// passed on and ends the run, while other errors stop there and mark only their song. The service
// generation taken at the start must still hold at the end, or the result is dropped.
constexpr std::size_t maximumIdentifierLength = 256;
constexpr int creditArtistBatchLimit = 100;
// Lookups between two turns of the main loop: a lookup answered at once still reads and decodes
// its answer, a millisecond or more, so a turn of them stays well inside the window's 50 ms.
constexpr std::size_t lookupsPerTurn = 16;
// The first instant of year 1: a check date that is always due again.
constexpr Date distantPast = Date(-63114076800.0);

struct Lookup {
    // Absent credits with succeeded set mean that the read worked but the song has no artists
    // relationship; a list with an unusable entry gives succeeded false instead.
    std::optional<std::vector<MusicResource>> credits;
    bool succeeded = false;
};

// One run's counts; main thread only, shared by the run and its lookups.
struct Progress {
    std::int64_t total = 0;
    Report report;
    // Includes failed and cancelled lookups: if 2 of 10 fail, this still reaches 10 while failures
    // is 2.
    std::int64_t completed = 0;
    std::int64_t failures = 0;
    std::exception_ptr firstFailure;
};

// What one run hands its lookups.
struct Run {
    // Held by reference, like progress below: identify owns the Progress, and its caller must keep
    // the service alive until the task ends.
    MusicCatalogService& service;
    UUID generation;
    ArtistNames artistNames;
    ShouldStop shouldStop;
    Progress& progress;
};

bool isUsableIdentifier(std::string_view raw) {
    if (raw.empty()) return false;
    // Graphemes never outnumber bytes, so the slower count runs only above 256 bytes; 300 bytes
    // that form 150 two-byte characters still pass.
    if (raw.size() > maximumIdentifierLength && text::graphemeCount(raw) > maximumIdentifierLength) return false;
    for (const char32_t c : text::codePoints(raw)) {
        if (text::isWhitespaceOrNewline(c) || text::isControlCharacter(c)) return false;
    }
    return true;
}

bool isLibrarySong(const Track& track) {
    return track.id.kind == ResourceKind::song && track.id.origin == ResourceOrigin::library &&
           isUsableIdentifier(track.id.rawValue);
}

// False for an absent list, an empty one, and one with a single bad entry, because usableCredits
// accepts or refuses a list as a whole.
bool hasUsableCredits(const Track& track) {
    const auto usable = usableCredits(track.creditedArtists);
    return usable && !usable->empty();
}

void ensureAuthorized(const MusicCatalogService& service) {
    if (service.account().authorizationStatus() != platform::MusicAuthorizationStatus::authorized) {
        throw CatalogError(CatalogError::Case::authorizationRequired);
    }
}

// A stop request and a changed generation are raised as cancellation, so that lookup passes them
// on instead of recording a failed song. An empty shouldStop is allowed and never stops the run.
void ensureRunCurrent(const Run& run) {
    async::checkCancellation();
    if ((run.shouldStop && run.shouldStop()) || run.service.generation() != run.generation) {
        throw async::CancellationError();
    }
}

// The song's artists as the catalog knows them; absent when the song has no artists relationship.
async::Task<std::optional<std::vector<MusicResource>>> artistRead(const Run& run, std::string identifier) {
    using platform::MusicRelationship;
    ensureRunCurrent(run);
    ensureAuthorized(run.service);
    platform::MusicService& music = run.service.music();
    const auto songs = co_await music.librarySongs(identifier, 1);
    // The answer must carry the requested identifier, otherwise the song could be given the
    // artists of another one.
    if (songs.empty() || songs.items().front().id != identifier) {
        throw CatalogError(CatalogError::Case::resourceUnavailable);
    }
    platform::MusicRelationships properties{MusicRelationship::artists};
    const platform::Song song =
        co_await music.with(songs.items().front(), std::move(properties), platform::MusicPropertySource::catalog);
    if (!song.artists) co_return std::nullopt;
    const auto artists = co_await allPages(song.artists, creditArtistBatchLimit);
    async::checkCancellation();
    // Account state may have changed during the awaits above, so generation and authorization are
    // checked again before names or credits leave this function.
    if (run.service.generation() != run.generation) throw async::CancellationError();
    ensureAuthorized(run.service);
    // Names are handed out as read, before usableCredits has judged the list, so they may include
    // artists of a list that is then refused.
    if (run.artistNames) {
        std::vector<std::string> names;
        for (const auto& artist : artists) names.push_back(artist.name);
        run.artistNames(names);
    }
    co_return run.service.artistResources(artists, ResourceOrigin::catalog);
}

// Repeats artistRead until it answers or an exception leaves the loop. Each attempt, a repeat
// included, first waits for its turn in the shared traffic.
async::Task<std::optional<std::vector<MusicResource>>> pacedLookup(const Run& run, std::string identifier) {
    AppleTraffic& traffic = run.service.traffic();
    // Asked before waiting, so that once the throttle gives up, the remaining songs fail at once
    // without a wait or a request.
    if (traffic.throttle().shouldGiveUp()) throw SkippedAfterRefusals();
    int retries = 0;
    while (true) {
        co_await traffic.waitForTurn();
        std::exception_ptr failure;
        try {
            auto credits = co_await artistRead(run, identifier);
            // An answer clears the throttle's state, so earlier refusals do not weigh on the songs
            // that follow.
            traffic.throttle().reset();
            co_return credits;
        } catch (...) {
            failure = std::current_exception();
        }
        // Attempts are numbered from 1: the first refusal passes 1 while retries is still 0, the
        // second passes 2.
        const LibraryGatewayHTTPError refusal = traffic.repeatableRefusal(failure, retries + 1);
        traffic.holdAfterRefusal(refusal, retries + 1);
        // The refusal just recorded may be the one that exhausts the throttle, so this is asked
        // again before another attempt.
        if (traffic.throttle().shouldGiveUp()) throw SkippedAfterRefusals();
        ++retries;
    }
}

void countCompleted(Progress& progress) {
    ++progress.completed;
    if (progress.report) progress.report(progress.completed, progress.total);
}

// Counts every outcome of pacedLookup once and rethrows errors unchanged. A cancellation counts as
// completed but not as a failure, which keeps it out of the error log.
async::Task<std::optional<std::vector<MusicResource>>> countedLookup(const Run& run, std::string identifier) {
    Progress& progress = run.progress;
    try {
        auto credits = co_await pacedLookup(run, std::move(identifier));
        countCompleted(progress);
        co_return credits;
    } catch (const async::CancellationError&) {
        countCompleted(progress);
        throw;
    } catch (...) {
        ++progress.failures;
        if (!progress.firstFailure) progress.firstFailure = std::current_exception();
        countCompleted(progress);
        throw;
    }
}

// Turns errors into an unsuccessful outcome so that one song cannot end the run; only cancellation
// gets through.
async::Task<Lookup> lookup(const Run& run, std::string identifier) {
    async::checkCancellation();
    std::optional<std::vector<MusicResource>> credits;
    try {
        credits = co_await countedLookup(run, std::move(identifier));
    } catch (const async::CancellationError&) {
        throw;
    } catch (...) {
        // A cancelled task may surface as some other error; checking here keeps that from marking
        // the song as failed.
        async::checkCancellation();
        co_return Lookup{std::nullopt, false};
    }
    async::checkCancellation();
    if (!credits) co_return Lookup{std::nullopt, true};
    auto usable = usableCredits(credits);
    // One unusable entry, such as a blank title among three artists, makes the whole lookup
    // unsuccessful, so partial credits are never stored.
    if (!usable) co_return Lookup{std::nullopt, false};
    co_return Lookup{std::move(usable), true};
}

}  // namespace

std::string SkippedAfterRefusals::description() const {
    return "Artist lookups were skipped after repeated refusals.";
}

// An empty list comes back empty, not absent, so a caller that needs credits must also test for
// emptiness.
std::optional<std::vector<MusicResource>> usableCredits(const std::optional<std::vector<MusicResource>>& credits) {
    if (!credits) return std::nullopt;
    std::vector<MusicResource> result;
    std::unordered_set<ResourceID> seen;
    for (const auto& entry : *credits) {
        if (entry.id.kind != ResourceKind::artist || entry.id.origin != ResourceOrigin::catalog ||
            !isUsableIdentifier(entry.id.rawValue) || text::trimmingWhitespaceAndNewlines(entry.title).empty()) {
            return std::nullopt;
        }
        // The first occurrence keeps its place: ids A, B, A give A, B.
        if (seen.insert(entry.id).second) result.push_back(entry);
    }
    return result;
}

std::vector<std::size_t> pendingIndices(const std::vector<Track>& tracks, Date now) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const Track& track = tracks[i];
        if (!isLibrarySong(track)) continue;
        // With a check date, age alone decides, whatever the credits: a difference of 604800 is
        // due, 604799 is not. Without one, missing usable credits make the song due.
        if (const auto& checked = track.libraryArtistCreditsCheckedAt) {
            if (now.timeIntervalSince(*checked) >= recheckInterval) indices.push_back(i);
        } else if (!hasUsableCredits(track)) {
            indices.push_back(i);
        }
    }
    return indices;
}

Candidates candidates(std::vector<Track> tracks, Date now) {
    // Credits that came with the songs count as checked today; those songs were never pending.
    for (auto& track : tracks) {
        if (isLibrarySong(track) && !track.libraryArtistCreditsCheckedAt && hasUsableCredits(track)) {
            track.libraryArtistCreditsCheckedAt = now;
        }
    }
    // The result holds positions in tracks, so the vector must keep its order and length until
    // identify has used them.
    std::vector<std::size_t> pending = pendingIndices(tracks, now);
    return Candidates{.tracks = std::move(tracks), .pending = std::move(pending), .now = now};
}

async::Task<std::vector<Track>> identify(std::vector<Track> tracks, Report report, ArtistNames artistNames,
                                         ShouldStop shouldStop, MusicCatalogService& service) {
    // Checked before the preparation, so an unauthorized run fails without walking the whole
    // library.
    ensureAuthorized(service);
    Candidates prepared = candidates(std::move(tracks), service.clock().now());
    co_return co_await identify(std::move(prepared), std::move(report), std::move(artistNames), std::move(shouldStop),
                                service);
}

async::Task<std::vector<Track>> identify(Candidates candidates, Report report, ArtistNames artistNames,
                                         ShouldStop shouldStop, MusicCatalogService& service) {
    ensureAuthorized(service);
    const UUID generation = service.generation();
    // Every song checked in this run gets this one date, however long the lookups take.
    const Date now = candidates.now;
    // These references point into the by-value parameter, which lives as long as the coroutine.
    // The vector is never resized, so a Track reference stays valid across a lookup.
    std::vector<Track>& tracks = candidates.tracks;
    const std::vector<std::size_t>& indices = candidates.pending;
    Progress progress;
    progress.total = static_cast<std::int64_t>(indices.size());
    progress.report = std::move(report);
    if (progress.report) progress.report(0, progress.total);
    service.traffic().throttle().clearExhausted();
    async::checkCancellation();

    const Run run{service, generation, std::move(artistNames), std::move(shouldStop), progress};

    // One lookup in flight: the next starts only after the previous outcome is applied.
    for (std::size_t n = 0; n < indices.size(); ++n) {
        // Lookups that are answered at once would otherwise hold the main loop for the whole
        // library.
        if (n > 0 && n % lookupsPerTurn == 0) co_await async::nextTurn();
        // The first song is covered by the check made just before the loop.
        if (n > 0) async::checkCancellation();
        Track& track = tracks[indices[n]];
        Lookup outcome = co_await lookup(run, track.id.rawValue);
        if (outcome.succeeded) {
            // An absent or empty answer leaves the existing credits in place, yet the song still
            // counts as checked.
            if (outcome.credits && !outcome.credits->empty()) track.creditedArtists = std::move(outcome.credits);
            track.libraryArtistCreditsCheckedAt = now;
        } else if (track.creditedArtists && !track.creditedArtists->empty()) {
            // The old credits stay, but the date must not be cleared: candidates would adopt a
            // dateless song with usable credits as checked now, and the failed lookup would not be
            // repeated.
            track.libraryArtistCreditsCheckedAt = distantPast;
        } else {
            track.libraryArtistCreditsCheckedAt.reset();
        }
    }

    // Failures are logged once per run, as a count with the first error, rather than song by song.
    if (progress.failures > 0 && progress.firstFailure) {
        std::string first;
        try {
            std::rethrow_exception(progress.firstFailure);
        } catch (const std::exception& error) {
            first = LibraryImportDiagnostics::describe("identifyingArtists", error);
        } catch (...) {
        }
        service.traffic().log().error("Artist lookups failed: count=%{public}ld of %{public}ld first: %{public}s",
                                      progress.failures, progress.total, first);
    }
    if (service.generation() != generation) throw async::CancellationError();
    ensureAuthorized(service);
    // The explicit move is needed because tracks is a reference, which a plain return would copy.
    co_return std::move(tracks);
}

}  // namespace lorvane::NativeLibraryArtistCredits
