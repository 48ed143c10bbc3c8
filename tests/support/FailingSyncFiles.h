// A file layer over SQLite's own whose syncs can be told to fail, as a disk that stops answering
// fsync does while writes still reach the system's cache, and whose writes can be told to fail as
// on a full disk; the default layer while it lives.
#pragma once

#include <sqlite3.h>

#include <atomic>

namespace lorvane::test {

class FailingSyncFiles {
public:
    // Becomes the default file layer of every connection opened from now on.
    FailingSyncFiles();
    // Puts the layer it replaced back; connections opened through it must be closed first.
    ~FailingSyncFiles();
    FailingSyncFiles(const FailingSyncFiles&) = delete;
    FailingSyncFiles& operator=(const FailingSyncFiles&) = delete;

    // While true, every sync answers SQLITE_IOERR_FSYNC without reaching the disk.
    void failSyncs(bool fail) { failing_ = fail; }
    // Syncs answered with a failure so far.
    int refusedSyncs() const { return refused_; }
    // While true, every write answers SQLITE_FULL without reaching the file.
    void failWrites(bool fail) { failingWrites_ = fail; }

    // One open file of the layer, with SQLite's own behind it.
    struct File;

private:
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags);
    static int sync(sqlite3_file* file, int flags);
    static int write(sqlite3_file* file, const void* in, int amount, sqlite3_int64 offset);

    sqlite3_vfs* real_;
    sqlite3_vfs layer_{};
    sqlite3_io_methods methods_{};
    std::atomic<bool> failing_{false};
    std::atomic<int> refused_{0};
    std::atomic<bool> failingWrites_{false};
};

}  // namespace lorvane::test
