// The storage check before the store opens: the right application, its own container with no
// symbolic links on the way, and a storage marker of the expected structure version.
//
// The container stands in for a sandbox container: <data home>/<bundle identifier>, holding
// "Library/Application Support", "Library/Caches" and "Library/Preferences". The caller gives the
// data home and the bundle identifier; nothing here reads the environment.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Lorvane/app/BootstrapError.h"
#include "Lorvane/storage/Container.h"

namespace lorvane {

class ContainerBootstrap {
public:
    ContainerBootstrap() = delete;

    static constexpr std::string_view releaseBundleIdentifier = "org.lorvane.Lorvane";
    static constexpr std::string_view developmentBundleIdentifier = "org.lorvane.Lorvane.dev";
    static constexpr std::array<std::string_view, 2> allowedBundleIdentifiers{releaseBundleIdentifier,
                                                                               developmentBundleIdentifier};
    static constexpr std::string_view markerFileName = ".lorvane-structure-v1";
    // The marker is written to "<marker>.tmp-<UUID>" before it moves into place: a name of the
    // shape every write's temporary has, which the start's sweep knows.
    static constexpr std::string_view markerTemporaryMark = ".tmp-";
    // Whether `file` is what a start of an earlier Lorvane, killed while writing the marker, left
    // in its place: a name of the marker's and six letters or digits (mkstemp's), a file still of
    // mode 0600 as mkstemp made it, holding no more than the start of the marker's text. A user's
    // file of such a name (".lorvane-structure-v1.backup") holds or was made otherwise.
    static bool isEarlierMarkerLeftover(const std::filesystem::path& file);
    // Compared as a whole, never parsed: a carriage return or any byte more or less is another marker.
    static constexpr std::string_view markerContents = "lorvane.structure=1\n";

    struct StorageLocation {
        std::filesystem::path root;    // the container folder
        std::filesystem::path marker;  // root + "Library/Application Support" + marker file name
    };

    // The container of an application in a data home.
    static std::filesystem::path containerFolder(const std::filesystem::path& dataHome, std::string_view identifier);
    static std::filesystem::path applicationSupportFolder(const std::filesystem::path& container);

    // The container folder of the application in a data home, made when it does not exist yet
    // (as the sandbox would have) but never through a symbolic link. Failures are BootstrapError.
    static std::filesystem::path makeContainer(const std::optional<std::string>& bundleIdentifier,
                                               const std::filesystem::path& dataHome);
    // The entry point: checks the identifier, makes the container when it does not exist yet,
    // then runs prepareLocation on it. Answers the container checked.
    static Container prepare(const std::optional<std::string>& bundleIdentifier, const std::filesystem::path& dataHome);

    static void prepareLocation(const std::filesystem::path& home, std::string_view identifier);
    // Failures are BootstrapError, or a FileSystemError passed on unchanged from reading the container.
    static StorageLocation storageLocation(const std::filesystem::path& home, std::string_view identifier);
    static void validateAncestors(const std::filesystem::path& target, const StorageLocation& location);

    // Whether anything is at the path (a symbolic link is not followed); errors other than
    // "no such file" are thrown.
    static bool itemExists(const std::filesystem::path& path);
    static bool isSymbolicLink(const std::filesystem::path& path);

    static bool isAllowed(std::string_view identifier);
};

}  // namespace lorvane
