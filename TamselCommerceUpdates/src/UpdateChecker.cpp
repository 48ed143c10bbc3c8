// The checker: state restored at construction, one check at a time, each outcome recorded and
// the offer computed again.
#include "TamselCommerceUpdates/UpdateChecker.h"

#include <stdexcept>
#include <utility>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/foundation/RawValue.h"
#include "Platform/FileSystemError.h"
#include "TamselCommerceUpdates/UpdateOffer.h"

namespace tamsel {

namespace async = lorvane::async;

namespace {

// Turns the versions feed into an offer for one app, whose key must match a feed entry. checkIfDue
// spawns runCheck, which fetches and parses; recordAnswer then updates the state, and
// refreshAvailable works out the offer from the running, published and set-aside versions. Memory
// is changed before the defaults are written, so a failed save costs nothing until the next
// launch.
bool isValidAppKey(std::string_view app) {
    if (app.empty()) {
        return false;
    }
    for (const char c : app) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// Stored text that does not parse as a version, such as "1..2", counts as absent.
std::optional<AppVersion> versionUnder(const lorvane::platform::Defaults& defaults, const char* key) {
    const std::optional<std::string> text = defaults.string(key);
    return text ? AppVersion::make(*text) : std::nullopt;
}

}  // namespace

UpdateChecker::UpdateChecker(std::string app, std::optional<std::string> currentVersion,
                             std::unique_ptr<UpdateFeed> feed, lorvane::platform::Defaults& defaults,
                             const lorvane::WallClock& clock, async::Executor& executor, UpdateSite site,
                             lorvane::Log log, QObject* parent)
    : QObject(parent),
      app_(std::move(app)),
      feed_(std::move(feed)),
      defaults_(defaults),
      now_(clock),
      site_(std::move(site)),
      log_(std::move(log)),
      tasks_(executor) {
    if (!isValidAppKey(app_)) {
        throw std::invalid_argument("an update app key is one or more of a-z and 0-9: \"" + app_ + "\"");
    }
    if (!feed_) {
        throw std::invalid_argument("an update checker needs a feed");
    }
    // A missing or unparsable running version leaves current_ empty; checkIfDue then starts
    // nothing and refreshAvailable offers nothing.
    if (currentVersion) {
        current_ = AppVersion::make(*currentVersion);
    }
    // The published version is restored only together with the date of its answer; without that
    // date it is ignored.
    if (const std::optional<lorvane::Date> answered = defaults_.date(lastAnswerKey)) {
        last_ = UpdateSchedule::Last::answered(*answered);
        published_ = versionUnder(defaults_, publishedKey);
    }
    setAside_ = versionUnder(defaults_, setAsideKey);
    // An offer restored here is signalled before outside code can connect, so an owner has to read
    // the current offer once after construction.
    refreshAvailable();
}

UpdateChecker::~UpdateChecker() = default;

void UpdateChecker::checkIfDue() {
    // check_ stays set from the spawn until recordAnswer clears it, which keeps two checks from
    // overlapping.
    if (check_ || !current_ || !UpdateSchedule::isDue(last_, now_.now())) {
        return;
    }
    check_ = tasks_.spawn([this]() -> async::Task<void> { co_await runCheck(); });
}

async::Task<void> UpdateChecker::runCheck() {
    Outcome outcome = UpdateFailure::Case::unreachable;
    try {
        // Both the fetch and the parsing throw UpdateFailure, so a lost connection and a malformed
        // feed leave through the same catch with different cases.
        const std::string data = co_await feed_->fetch();
        outcome = UpdateManifest(data).versions();
    } catch (const UpdateFailure& failure) {
        outcome = failure.failure();
    } catch (...) {
        // A feed keeps to UpdateFailure; anything else still ends the check, so checks go on.
        outcome = UpdateFailure::Case::unreachable;
    }
    // Cancelled only when the checker is going away: nothing of it may be touched then.
    if (async::isCancelled()) {
        co_return;
    }
    recordAnswer(std::move(outcome));
}

void UpdateChecker::recordAnswer(Outcome outcome) {
    // Clearing the handle lets checkIfDue start another check once the schedule allows it.
    check_ = {};
    const lorvane::Date now = now_.now();
    if (const auto* failure = std::get_if<UpdateFailure::Case>(&outcome)) {
        log_.info("Update check failed: %{public}s", lorvane::rawValue(*failure));
        // Only this case gets the short wait: a failure at 10:00 makes a check due again at 11:00,
        // while an unreadable feed or unknown format waits the full 15 days.
        if (*failure == UpdateFailure::Case::unreachable) {
            // Never stored: a restart forgets it.
            last_ = UpdateSchedule::Last::failed(now);
        } else {
            // An answer all the same; what was published before still holds.
            last_ = UpdateSchedule::Last::answered(now);
            remember([&] { defaults_.setDate(lastAnswerKey, now); });
        }
    } else {
        const auto& versions = std::get<UpdateManifest::Versions>(outcome);
        last_ = UpdateSchedule::Last::answered(now);
        const auto found = versions.find(app_);
        // An app missing from the feed, or listed with an unparsable version, loses its earlier
        // published version, and any offer goes with it.
        published_ = found != versions.end() ? std::optional<AppVersion>(found->second) : std::nullopt;
        // The date is written first; if that write throws, the version is left unwritten too.
        remember([&] {
            defaults_.setDate(lastAnswerKey, now);
            if (published_) {
                defaults_.setString(publishedKey, published_->description());
            } else {
                defaults_.remove(publishedKey);
            }
        });
    }
    refreshAvailable();
}

// Only FileSystemError is absorbed; another exception from the write passes to the caller.
void UpdateChecker::remember(const std::function<void()>& write) {
    try {
        write();
    } catch (const lorvane::platform::FileSystemError& error) {
        // The answer still holds for this launch; the next launch asks again.
        log_.error("Update state not saved: domain=%{public}s code=%{public}d", error.domain(), error.code());
    }
}

void UpdateChecker::refreshAvailable() {
    if (!current_) {
        return;
    }
    const std::optional<AppVersion> offered =
        UpdateOffer::offer(*current_, published_, setAside_);
    std::optional<OfferedUpdate> next;
    if (offered) {
        next = OfferedUpdate{offered->description(), site_.downloadPage()};
    }
    // An unchanged offer emits no signal, so repeated checks with the same result do not disturb
    // listeners.
    if (next == available_) {
        return;
    }
    available_ = std::move(next);
    emit availableChanged();
}

// Declines the published version and everything up to it: after setting aside 2.1, a published
// 2.1.0 compares as equal and stays hidden, while 2.2 is offered.
void UpdateChecker::setAside() {
    if (!published_) {
        return;
    }
    setAside_ = published_;
    remember([&] { defaults_.setString(setAsideKey, published_->description()); });
    refreshAvailable();
}

}  // namespace tamsel
