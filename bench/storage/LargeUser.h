// The large user the storage benchmarks share: the rich store of 50,000 library songs, 10,000
// listening sessions and 5,000 preferences, and a scratch folder for a store on disk.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "LorvaneCore/model/UserSnapshot.h"
#include "RichStore.h"

namespace lorvane::bench {

inline UUID uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return *UUID::parse(text);
}

// The rich 50,000-song user (RichStore.h): what the storage benchmarks load and save.
inline UserSnapshot largeSnapshot() { return richSnapshot(richSongs); }

inline const UserSnapshot& large() {
    static const UserSnapshot snapshot = largeSnapshot();
    return snapshot;
}

class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lorvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace lorvane::bench
