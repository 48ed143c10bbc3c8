// The large user the storage benchmarks share: 50,000 library songs, 10,000 listening sessions and
// 5,000 preferences, and a scratch folder for a store on disk.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane::bench {

inline UUID uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return *UUID::parse(text);
}

inline Track song(int n) {
    return Track(Track::Parts{.id = {std::to_string(1'000'000 + n), ResourceKind::song, ResourceOrigin::catalog},
                              .title = "Song title number " + std::to_string(n),
                              .artist = "Some Artist " + std::to_string(n % 700),
                              .album = "An Album " + std::to_string(n % 4000),
                              .duration = 215.5,
                              .isrc = "USABC" + std::to_string(n),
                              .trackNumber = n % 14 + 1,
                              .discNumber = 1});
}

inline UserSnapshot largeSnapshot() {
    UserSnapshot snapshot;
    for (int n = 0; n < 50'000; ++n) snapshot.library.push_back(song(n));
    for (int n = 0; n < 10'000; ++n) {
        snapshot.history.push_back({uuid(100'000 + n), song(n * 5), Date(700'000'000 - n * 200.0),
                                    Date(700'000'180 - n * 200.0), 180});
    }
    for (int n = 0; n < 5'000; ++n) {
        TrackPreference preference{song(n * 10), TrackAffinity::neutral, {}, {}, {}};
        preference.affinity = TrackAffinity::liked;
        preference.affinityUpdatedAt = Date(690'000'000 + n);
        snapshot.preferences.push_back(preference);
    }
    snapshot.librarySyncedAt = Date(700'000'000);
    return snapshot;
}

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
