// Whole-file reads held to a size bound, and writes that replace a file at once: the old file
// stays whole until the new one is complete on disk, whatever interrupts the write.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lorvane::platform {

class AtomicFile {
public:
    AtomicFile() = delete;

    // The file's bytes; none when it does not exist. A file larger than `maximumBytes` gives
    // `oversized` without being read. Other failures throw FileSystemError.
    struct Contents {
        std::optional<std::string> bytes;
        bool oversized = false;
    };
    static Contents read(const std::filesystem::path& file, std::uintmax_t maximumBytes);

    // Writes a temporary file beside `file`, flushes it to disk and renames it over `file`, then
    // flushes the folder; missing parent folders are created as createFolders does. Failures throw
    // FileSystemError and leave `file` as it was: a folder that cannot be flushed after the rename
    // gets the previous file back (or loses the new one, when there was none) before the throw, so
    // a refused write is not found after a restart or a crash of the program. When that undo fails
    // too (a file system that turned read-only), the new bytes stand and the write returns as
    // kept, since a restart reads them: whoever is told of a write finds what it was told, and
    // only a power cut before the folder is next flushed may still take the new bytes back.
    // A write that returns removes the names that earlier writes of `file` left behind when killed.
    // One writer per file at a time is the caller's promise: two writes of one file at once may
    // take each other's names away.
    static void write(const std::filesystem::path& file, const std::string& bytes);
    // The same, with the steps that put the new file in place (the rename) and, after a refused
    // folder flush, the old one back, each run through `landing` once the bytes are flushed: it
    // runs the step it is given, or does not and answers false. A rename not run leaves nothing
    // replaced (the temporary goes); an undo not run leaves the file as something else made it
    // since. A writer whose document may be cleared while it is written holds the clearing off for
    // those steps, never for a flush, and runs none for a document the clearing came after.
    // Answers whether the file was replaced.
    using Landing = std::function<bool(const std::function<void()>& land)>;
    static bool write(const std::filesystem::path& file, const std::string& bytes, const Landing& landing);

    // Removes what writes killed midway left in `folder` and its subfolders: names of the shape
    // "<name>.tmp-<UUID>" that write gives its temporaries and the previous files it keeps, both
    // written and linked before `before` (by LeftoverSweep's rule), which keeps the names of writes
    // under way. Nothing of another shape is touched. Tidying only: what cannot be listed or
    // removed stays for the next time. Answers how many names went.
    static int removeLeftovers(const std::filesystem::path& folder, std::chrono::system_clock::time_point before);
    // The same for the leftovers of `file` alone, in its folder.
    static int removeLeftoversOf(const std::filesystem::path& file, std::chrono::system_clock::time_point before);
    // Whether `name` has the shape of a leftover of write: "<some name>.tmp-<UUID>".
    static bool isLeftoverName(const std::string& name);

    // Creates `folder` and its missing parents, each flushed into the folder that holds it, so
    // that a power cut cannot take away a folder once this returned. An existing folder is no
    // error; failures, a failed flush among them, throw FileSystemError.
    static void createFolders(const std::filesystem::path& folder);

    // Flushes a folder's entries (names created, renamed or removed in it) to disk. A file system
    // that cannot flush folders at all counts as done; any other failure throws FileSystemError.
    static void syncFolder(const std::filesystem::path& folder);

    // A free name beside `file` for a copy set aside: "<name>.<reason>", then "<name>.<reason>-2", ...
    static std::filesystem::path asideName(const std::filesystem::path& file, const std::string& reason);
};

}  // namespace lorvane::platform
