// Reading and writing the settings document, and the synced background around it.
#include "Lorvane/storage/SettingsStore.h"

#include "LorvaneCore/model/RatingOutbox.h"
#include "Lorvane/storage/CoderError.h"
#include "Platform/AtomicFile.h"
#include "Platform/FileSystemError.h"

namespace lorvane {

// Keeps the settings document in a file, in a defaults suite or in memory, as the location decides
// at construction. Saving validates and encodes the envelope, stages it with the writer and then
// writes it; without a writer the envelope is simply held. Loading applies the same limits, so a
// document that was accepted for saving is not refused for its size or outbox on the way back. The
// background is also synced separately, and a synced value replaces the stored one in whatever is
// loaded.
std::string SettingsStore::StoreError::description() const { return "The operation couldn’t be completed."; }

SettingsStore::SettingsStore(const Location& location, tamsel::PreferenceSync* preferenceStore,
                             Environment environment) {
    if (const auto folder = location.folderPath()) {
        url_ = *folder / fileName;
        // The callback owns a copy of the path and does not reach back into the store.
        writer_ = std::make_unique<SettingsWriter>([path = *url_](const std::string& bytes) {
            platform::AtomicFile::write(path, bytes);
        });
    } else if (!location.isInMemory()) {
        defaults_ = environment.standardDefaults;
        // The suite is written whole, a saved queue with it: that is left to the writes too.
        if (defaults_ != nullptr) {
            writer_ = std::make_unique<SettingsWriter>([defaults = defaults_](const std::string& bytes) {
                defaults->setData(defaultsKey, bytes);
            });
        }
    }
    // A preference store handed in wins. One is made here only for the standard defaults under the
    // release bundle identifier, so a store in a folder or in memory never syncs unless it is
    // given one.
    if (preferenceStore != nullptr) {
        cloud_ = preferenceStore;
    } else if (defaults_ != nullptr &&
               environment.bundleIdentifier == std::string(releaseBundleIdentifier) && environment.makePreferenceSync) {
        ownedCloud_ = environment.makePreferenceSync(*defaults_);
        cloud_ = ownedCloud_.get();
    }
    if (cloud_ != nullptr) {
        // The observer holds the store weakly, so a notification arriving after the store is gone
        // does nothing.
        std::weak_ptr<SettingsStore*> weak = self_;
        observer_ = cloud_->addObserver(backgroundKey, [weak] {
            if (const auto self = weak.lock()) (*self)->cloudBackgroundChanged();
        });
    }
}

SettingsStore::~SettingsStore() {
    // A preference store handed in outlives this one; its observer must not.
    if (cloud_ != nullptr && observer_ && !ownedCloud_) cloud_->removeObserver(*observer_);
    // The writer's end writes a document still waiting for its thread: the next start reads it.
}

SettingsEnvelope SettingsStore::load(bool firstRunImportLibrary) {
    // Set only when there is no writer: the staged envelope is the document then, and needs no
    // decoding.
    if (memory_) return applyCloudBackground(*memory_);
    std::optional<std::string> data;
    if (url_) {
        const auto contents = platform::AtomicFile::read(*url_, maximumBytes);
        if (contents.oversized) throw CoderError(CoderError::Case::coderReadCorrupt);
        data = contents.bytes;
    } else if (defaults_ != nullptr) {
        data = defaults_->data(defaultsKey);
    }
    // Nothing stored is not an error but a first run; a synced background still applies to it.
    if (!data) return applyCloudBackground(SettingsEnvelope::firstRun(firstRunImportLibrary));
    // The file read was bounded already; this also covers the document from the defaults, before
    // it is decoded.
    if (data->size() > maximumBytes) throw CoderError(CoderError::Case::coderReadCorrupt);
    SettingsEnvelope envelope = json::decodeText<SettingsEnvelope>(*data);
    if (envelope.version != SettingsEnvelope::currentVersion) throw StoreError::unsupportedVersion();
    if (envelope.outbox.size() > RatingOutbox::limit) throw CoderError(CoderError::Case::coderReadCorrupt);
    for (const auto& mutation : envelope.outbox) {
        if (!RatingMutation::isValidSongID(mutation.songID)) throw CoderError(CoderError::Case::coderReadCorrupt);
    }
    return applyCloudBackground(std::move(envelope));
}

void SettingsStore::save(const SettingsEnvelope& envelope, bool publishBackground) {
    // Staging and writing come first, so if either throws, the background is not published.
    stage(envelope).write();
    if (publishBackground) this->publishBackground(envelope.settings.background);
}

void SettingsStore::publishBackground(AppBackground background) {
    if (cloud_ != nullptr) cloud_->set(background, backgroundKey);
}

// Refuses what load would refuse, but as an invalid value instead of a corrupt read. An outbox
// exactly at the limit passes.
std::string SettingsStore::encoded(const SettingsEnvelope& envelope) {
    if (envelope.version != SettingsEnvelope::currentVersion) throw StoreError::unsupportedVersion();
    std::string data = json::encodeText(envelope);
    bool invalid = data.size() > maximumBytes || envelope.outbox.size() > RatingOutbox::limit;
    for (const auto& mutation : envelope.outbox) invalid = invalid || !RatingMutation::isValidSongID(mutation.songID);
    if (invalid) throw CoderError(CoderError::Case::coderInvalidValue);
    return data;
}

SettingsWriter::Staged SettingsStore::stage(const SettingsEnvelope& envelope) {
    // Encoded even when the store only keeps memory, so that an invalid envelope is refused there
    // too and leaves memory_ as it was.
    std::string data = encoded(envelope);
    if (!writer_) {
        memory_ = envelope;
        // The envelope is held already, so write has nothing to do, and writtenSequence() reports
        // this number at once.
        return SettingsWriter::Staged{++memoryWrites_, [] {}};
    }
    return writer_->stage(std::move(data));
}

void SettingsStore::close(const TakeBack& takeBack) {
    if (!writer_) return;
    // For a refused write, takeBack answers the envelope to store instead, or nothing. Its answer
    // passes the same checks as a save, and encoding it can throw.
    writer_->close([&takeBack](const SettingsWriter::Refusal& refusal) -> std::optional<std::string> {
        const std::optional<SettingsEnvelope> kept = takeBack(refusal);
        if (!kept) return std::nullopt;
        return encoded(*kept);
    });
}

std::optional<SettingsWriter::Refusal> SettingsStore::takeBackRefusal() {
    return writer_ ? writer_->takeBack() : std::nullopt;
}

std::uint64_t SettingsStore::writtenSequence() const { return writer_ ? writer_->writtenSequence() : memoryWrites_; }

std::optional<std::string> SettingsStore::setAsideStoredDocument() {
    if (url_) {
        const auto aside = platform::AtomicFile::asideName(*url_, "unreadable");
        std::error_code failed;
        std::filesystem::rename(*url_, aside, failed);
        // No file means there was nothing to set aside; other failures are thrown, naming the
        // original path.
        if (failed == std::errc::no_such_file_or_directory) return std::nullopt;
        if (failed) throw platform::FileSystemError(failed, *url_);
        return aside.string();
    }
    if (defaults_ != nullptr) {
        const auto data = defaults_->data(defaultsKey);
        if (!data) return std::nullopt;
        std::string aside = std::string(defaultsKey) + ".unreadable";
        // Takes the first free key: with ".unreadable" and ".unreadable-2" in use, the copy goes
        // under ".unreadable-3".
        for (int n = 2; defaults_->data(aside); ++n) aside = std::string(defaultsKey) + ".unreadable-" + std::to_string(n);
        // The copy is stored before the original is removed, so the text is under at least one key
        // throughout.
        defaults_->setData(aside, *data);
        defaults_->remove(defaultsKey);
        return aside;
    }
    memory_.reset();
    return std::nullopt;
}

std::optional<AppBackground> SettingsStore::syncedBackground() const {
    if (cloud_ == nullptr) return std::nullopt;
    // A removed value means the background was cleared elsewhere and answers none; an absent
    // optional means there is nothing synced to apply, and the stored background stands.
    if (cloud_->isRemoved(backgroundKey)) return AppBackground::none;
    return cloud_->value<AppBackground>(backgroundKey);
}

SettingsEnvelope SettingsStore::applyCloudBackground(SettingsEnvelope envelope) const {
    if (const auto background = syncedBackground()) envelope.settings.background = *background;
    return envelope;
}

void SettingsStore::cloudBackgroundChanged() {
    const auto background = syncedBackground();
    // Without a synced value the listener is not called, so the current background stays.
    if (!background) return;
    if (onBackgroundChange) onBackgroundChange(*background);
}

}  // namespace lorvane
