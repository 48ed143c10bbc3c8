// Reading, writing and removing the saved session in its one backing.
#include "Lorvane/playback/PlaybackSessionStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "LorvaneCore/foundation/Json.h"
#include "Lorvane/storage/CoderError.h"
#include "Platform/AtomicFile.h"
#include "Platform/FileSystemError.h"

namespace lorvane {

namespace {

[[noreturn]] void corrupt() {
    throw CoderError(CoderError::Case::coderReadCorrupt);
}

[[noreturn]] void invalidValue() {
    throw CoderError(CoderError::Case::coderInvalidValue);
}

// Qt keeps no errno for a failed file call; an I/O error with the path says enough.
[[noreturn]] void fileFailed(const QString& path) {
    throw platform::FileSystemError(std::make_error_code(std::errc::io_error), path.toStdString());
}

}  // namespace

PlaybackSessionStore::PlaybackSessionStore(bool inMemory, std::optional<QString> directory, platform::Defaults* defaults) {
    if (inMemory) return;
    if (directory) {
        path_ = QDir(*directory).filePath(QString::fromLatin1(fileName));
        return;
    }
    defaults_ = defaults;
}

std::optional<PlaybackSession> PlaybackSessionStore::load() const {
    std::optional<std::string> bytes;
    if (path_) {
        const auto contents = platform::AtomicFile::read(path_->toStdString(), PlaybackSession::maximumBytes);
        if (contents.oversized) corrupt();
        if (!contents.bytes) return std::nullopt;
        bytes = *contents.bytes;
    } else if (defaults_) {
        bytes = defaults_->data(defaultsKey);
    } else {
        bytes = memory_;
    }
    if (!bytes) return std::nullopt;
    if (bytes->size() > PlaybackSession::maximumBytes) corrupt();
    PlaybackSession session = json::decodeText<PlaybackSession>(*bytes);
    if (!session.isValid()) corrupt();
    return session;
}

void PlaybackSessionStore::save(const PlaybackSession& session) {
    if (!session.isValid()) invalidValue();
    std::string bytes = json::encodeText(session);
    if (bytes.size() > PlaybackSession::maximumBytes) invalidValue();
    if (path_) {
        platform::AtomicFile::write(path_->toStdString(), bytes);
        return;
    }
    if (defaults_) {
        defaults_->setData(defaultsKey, std::move(bytes));
        return;
    }
    memory_ = std::move(bytes);
}

void PlaybackSessionStore::clear() {
    if (path_ && QFileInfo::exists(*path_)) {
        QFile file(*path_);
        if (!file.remove()) fileFailed(*path_);
    }
    if (defaults_) defaults_->remove(defaultsKey);
    memory_.reset();
}

}  // namespace lorvane
