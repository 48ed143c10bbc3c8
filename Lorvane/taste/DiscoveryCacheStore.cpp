// The discovery cache file: size-bounded reads that never half-apply a file, atomic writes.
#include "Lorvane/taste/DiscoveryCacheStore.h"

#include <system_error>

#include <QFile>
#include <QSaveFile>
#include <QString>

#include "Lorvane/taste/DiscoveryCatalogError.h"
#include "Platform/FileSystemError.h"

namespace lorvane {

namespace {

QString qtPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

std::optional<std::string> readBounded(const std::filesystem::path& path, std::size_t bound) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > bound) return std::nullopt;
    QFile file(qtPath(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte more than the bound tells a file that grew since its size was read.
    const QByteArray bytes = file.read(qint64(bound) + 1);
    if (file.error() != QFileDevice::NoError || std::size_t(bytes.size()) > bound) return std::nullopt;
    return bytes.toStdString();
}

}  // namespace

DiscoveryCacheStore::DiscoveryCacheStore(bool disabled, const std::filesystem::path& directory) {
    if (!disabled) url_ = directory / fileName;
}

DiscoveryCache DiscoveryCacheStore::load(const DiscoveryContext& context) const {
    if (!url_) return DiscoveryCache(context);
    const auto text = readBounded(*url_, maximumBytes);
    if (!text) return DiscoveryCache(context);
    try {
        auto cache = json::decodeText<DiscoveryCache>(*text);
        if (cache.context != context) return DiscoveryCache(context);
        cache.prune();
        return cache;
    } catch (const std::exception&) {
        // Undecodable in any way: the whole file is ignored, never a part of it applied.
        return DiscoveryCache(context);
    }
}

void DiscoveryCacheStore::save(const DiscoveryCache& cache) const {
    if (!url_) return;
    DiscoveryCache pruned = cache;
    pruned.prune();
    const std::string text = json::encodeText(pruned);
    if (text.size() > maximumBytes) throw DiscoveryCatalogError::invalidResponse();

    std::error_code error;
    std::filesystem::create_directories(url_->parent_path(), error);
    if (error) throw platform::FileSystemError(error, url_->parent_path());
    QSaveFile file(qtPath(*url_));
    if (!file.open(QIODevice::WriteOnly)) throw platform::FileSystemError(std::make_error_code(std::errc::io_error), *url_);
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        file.cancelWriting();
        throw platform::FileSystemError(std::make_error_code(std::errc::io_error), *url_);
    }
}

void DiscoveryCacheStore::remove() const {
    if (!url_) return;
    std::error_code error;
    std::filesystem::remove(*url_, error);
    if (error && error != std::errc::no_such_file_or_directory) throw platform::FileSystemError(error, *url_);
}

}  // namespace lorvane
