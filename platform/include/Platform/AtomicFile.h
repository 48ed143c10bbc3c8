// Whole-file reads held to a size bound, and writes that replace a file at once: the old file
// stays whole until the new one is complete on disk, whatever interrupts the write.
#pragma once

#include <cstdint>
#include <filesystem>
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

    // Writes a temporary file beside `file`, flushes it to disk and renames it over `file`;
    // missing parent folders are created. Failures throw FileSystemError and leave `file` as it was.
    static void write(const std::filesystem::path& file, const std::string& bytes);

    // A free name beside `file` for a copy set aside: "<name>.<reason>", then "<name>.<reason>-2", ...
    static std::filesystem::path asideName(const std::filesystem::path& file, const std::string& reason);
};

}  // namespace lorvane::platform
