// The one reader and writer of the local database: loads the whole user snapshot, saves a new one
// by writing only what changed (all of it in one transaction), keeps the cloud journal in the
// metadata row and records local changes in it, binds the journal to an account, and resets.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/storage/UserCloudJournal.h"
#include "Lorvane/storage/Container.h"
#include "Lorvane/storage/LibraryCreditChecks.h"
#include "Lorvane/storage/StorageArea.h"
#include "Lorvane/storage/StoredJournalLayout.h"

namespace lorvane {

class StoreContext;

class LocalStore {
public:
    class StoreError final : public Error {
    public:
        enum class Case { unsupportedVersion, duplicateSnapshots };


        // `version` is the offending version, for unsupportedVersion.
        explicit StoreError(Case errorCase, std::int64_t version = 0) : case_(errorCase), version_(version) {}

        Case errorCase() const { return case_; }
        // The offending version, for unsupportedVersion; it never appears in the text.
        std::int64_t version() const { return version_; }
        std::string description() const override;
        std::string domain() const override { return "lorvane.LocalStore.StoreError"; }
        int code() const override { return static_cast<int>(case_); }

        bool operator==(const StoreError& other) const { return case_ == other.case_ && version_ == other.version_; }

    private:
        Case case_;
        std::int64_t version_;
    };

    // Where the store lives when no directory is given: this folder in Application Support.
    static constexpr const char* defaultFolderName = "Lorvane";
    static constexpr const char* fileName = "Lorvane.store";
    // Beside the database, the name an unreadable journal's text is set aside under, with
    // ".unreadable" (and a number when taken) after it.
    static constexpr const char* journalAsideName = "cloud-journal";

    // Where the database lives: in memory (nothing is kept after the store is gone), or in a folder,
    // created with every missing folder (FileSystemError), holding "Lorvane.store".
    class Location {
    public:
        static Location inMemory() { return Location(std::nullopt); }
        static Location folder(std::filesystem::path folder) { return Location(std::move(folder)); }
        // The usual place: "Lorvane" in Application Support.
        static Location inApplicationSupport(const std::filesystem::path& applicationSupport) {
            return folder(applicationSupport / defaultFolderName);
        }
        static Location inContainer(const Container& container) {
            return inApplicationSupport(container.applicationSupport);
        }

        // Absent for a store in memory.
        const std::optional<std::filesystem::path>& folderPath() const { return folder_; }

    private:
        explicit Location(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}
        std::optional<std::filesystem::path> folder_;
    };

    // New journals get `makeDeviceID()`; `log` hears of failed commits, of loads that took the
    // exact read and of first songs that could not be read ahead; `now` tells the time of each change the journal records, the system's clock
    // when absent.
    explicit LocalStore(const Location& location, std::function<UUID()> makeDeviceID = [] { return UUID::random(); },
                        Log log = Log("Storage", nullptr), std::function<Date()> now = {});
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    // A copy of what loadShared answers.
    UserSnapshot load();
    // What the rows hold: the known snapshot itself while no other connection has committed since
    // it was loaded or saved (no rows are read then), else loaded again.
    std::shared_ptr<const UserSnapshot> currentShared();
    // The loaded snapshot as the very object the store keeps as lastSnapshot: a caller that keeps
    // it holds no second copy.
    std::shared_ptr<const UserSnapshot> loadShared();
    // The first `count` songs of the library as loadShared lists them (but for the credit checks'
    // dates), read without the rest: for showing while the whole load goes on, never for standing
    // in for it. Empty when they cannot be read so, said in the log (the load itself then meets
    // and reports the fault).
    std::vector<Track> firstSongs(std::size_t count);
    // Without a journal, the change since the last known snapshot is captured into the stored
    // journal; with one, that journal is stored as it is. A failure leaves rows, journal and
    // lastSnapshot as they were.
    void save(const UserSnapshot& snapshot, std::optional<UserCloudJournal> journal = std::nullopt);
    // The same save, keeping the given object itself as lastSnapshot instead of a copy.
    void save(std::shared_ptr<const UserSnapshot> snapshot, std::optional<UserCloudJournal> journal = std::nullopt);
    // A captured save whose change moved `moved` by hand: only they (and items added, or with a
    // new value) are recorded in a new place.
    // With `shown`, the change was made while a merge was out: its times follow the records the
    // window showed of the items the merge changed (UserCloudJournal::capture).
    void save(std::shared_ptr<const UserSnapshot> snapshot, const MovedItems& moved, const ShownRecords* shown = nullptr);
    // Reads ahead what the first save would otherwise read: the stored journal with the layout of
    // its text, and the identities of the known snapshot's long lists. For the writer's thread
    // before its first save; a failure is left for that save to meet.
    void prepareForSaves();
    // The stored journal, or a new one (not stored until a save receives it).
    UserCloudJournal loadJournal();
    // A new device identifier, as new journals get theirs: for a journal that must take one of
    // its own after another copy of it wrote to the cloud.
    UUID makeDeviceID() const { return makeDeviceID_(); }
    // Binding another account than the one held fails with UserCloudError accountChanged.
    void bindAccount(const std::string& accountID);
    // Saves the empty snapshot: every row goes, and the journal records the deletions.
    void reset();

    // The snapshot the rows are known to hold; null until a load or save succeeds. Never changed
    // under its holders: a later save replaces it.
    const std::shared_ptr<const UserSnapshot>& lastSnapshot() const { return lastSnapshot_; }

private:
    struct Metadata;
    // Without the journal unless `withJournal`: it can be megabytes long.
    std::optional<Metadata> fetchMetadata(bool withJournal = false);
    using Changed = std::array<bool, RawValues<StorageArea>::cases.size()>;
    // Writes the rows and the journal of a save in one transaction; answers which lists differed.
    Changed writeSnapshot(const UserSnapshot& snapshot, std::optional<UserCloudJournal> journal,
                          const MovedItems& moved = {}, const ShownRecords* shown = nullptr);
    struct Written {
        // The layout of the journal text now in the metadata row.
        StoredJournalLayout layout;
        // Which lists differed, by area.
        std::array<bool, RawValues<StorageArea>::cases.size()> changed{};
        // The credit checks the rows hold once the save commits, when the library changed.
        std::optional<LibraryCreditChecks> creditChecks;
    };
    // `placements` are where a capture put its records, when the journal is the stored one with
    // a capture made.
    Written writeRows(const UserSnapshot& previous, const UserSnapshot& current, const UserCloudJournal& journal,
                      const std::vector<UserCloudReplica::Placement>* placements);
    // Writes the journal into the metadata row `rowID`: only the changed blocks when the row holds
    // the laid-out text the journal came from (the kept one with `placements` changed, or
    // storedJournal_), else the whole text; and the library's sync date with it when
    // `librarySyncedAt` holds a new one, which rewrites the whole row.
    StoredJournalLayout writeJournal(std::int64_t rowID, const UserCloudJournal& journal,
                                     const std::vector<UserCloudReplica::Placement>* placements,
                                     std::optional<std::optional<Date>> librarySyncedAt = std::nullopt);
    // Makes storedJournal_ the journal the metadata row holds, decoding it (and finding its text's
    // layout again) when another connection wrote since it was kept; false when there is no
    // metadata row. A row without a journal has lost it, and is rebuilt as an unreadable one is.
    // A journal of a later version than this program's fails with StoreError unsupportedVersion,
    // naming that version, and is left as it is.
    bool holdStoredJournal();
    // A stored journal that does not decode, or none (`text` null): its text is set aside beside
    // the database (when the store has a folder, and no copy of those bytes is there already), one
    // line logged, and a journal rebuilt from the rows (UserCloudJournal::rebuiltFrom) is stored
    // and held in its place.
    void replaceUnreadableJournal(std::int64_t rowID, const std::string* text, std::exception_ptr error);
    // The stored journal (or a new one) taken out of storedJournal_ without a copy; the layout
    // stays, for the patch of the text that journal came from.
    UserCloudJournal takeJournal();

    // Whether no other connection has committed since `version` was read.
    bool isUnchangedSince(std::int64_t version);

    Log log_;
    // Where the database lives; none in memory.
    std::optional<std::filesystem::path> folder_;
    std::unique_ptr<StoreContext> context_;
    std::shared_ptr<const UserSnapshot> lastSnapshot_;
    // The journal the metadata row holds, kept after it was read or written so that a save does
    // not decode the whole journal again; trusted only while the database's data version shows
    // no commit by another connection.
    std::optional<UserCloudJournal> storedJournal_;
    std::int64_t storedJournalVersion_ = 0;
    // How the metadata row's text of storedJournal_ is laid out; absent when that text was written
    // by someone else (or by an earlier run), which the next save then replaces whole.
    std::optional<StoredJournalLayout> storedLayout_;
    // The database's data version when the rows were last known to hold lastSnapshot_ exactly
    // (after a load or a save by this store); a save finding it unchanged trusts them.
    std::optional<std::int64_t> rowsVersion_;
    std::function<UUID()> makeDeviceID_;
    std::function<Date()> now_;
    // The identities of the long lists of the snapshot last captured from, so that a capture checks
    // only the changed stretch for repeats.
    UserCloudCaptureKeys captureKeys_;
    // The library's credit check dates kept apart from its rows, as the rows of lastSnapshot_ hold them.
    LibraryCreditChecks creditChecks_;
};

}  // namespace lorvane
