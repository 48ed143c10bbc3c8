// Every call but sync, write and open goes to SQLite's own layer, on the file it opened behind ours.
#include "support/FailingSyncFiles.h"

#include <cstddef>
#include <stdexcept>

namespace lorvane::test {

// Slips a thin file layer between SQLite and its default one, so that syncs and writes can be
// refused on command. The constructor copies the default layer, swaps in its own open and
// registers the copy as default; open then puts each real file directly behind a small header
// holding the owner and a pointer to that file. SQLite sees only the header, whose method table
// sends calls on to the real file, while sync and write first consult the owner's flags. The flags
// belong to the layer, so they act on every file opened through it at once.
struct FailingSyncFiles::File {
    sqlite3_file base;
    FailingSyncFiles* owner;
    // SQLite's own file, in the room allocated right after this one.
    sqlite3_file* real;
};

namespace {

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<FailingSyncFiles::File*>(file)->real; }

// The real file lives right behind ours, aligned as SQLite aligns its own.
constexpr std::size_t realOffset = (sizeof(FailingSyncFiles::File) + 7) & ~std::size_t{7};

}  // namespace

FailingSyncFiles::FailingSyncFiles() : real_(sqlite3_vfs_find(nullptr)) {
    if (real_ == nullptr) throw std::runtime_error("no default SQLite file layer");
    // Starting from a full copy keeps entries that are not replaced below, such as deleting and
    // checking files, pointing at SQLite's own functions.
    layer_ = *real_;
    layer_.zName = "lorvane-failing-sync";
    layer_.pAppData = this;
    // SQLite allocates this many bytes for each file it opens, so the size must cover our header
    // and the real layer's file after it; with less, the real open would write past the block.
    layer_.szOsFile = static_cast<int>(realOffset) + real_->szOsFile;
    layer_.xOpen = &FailingSyncFiles::open;
    layer_.pNext = nullptr;
    if (sqlite3_vfs_register(&layer_, 1) != SQLITE_OK) throw std::runtime_error("cannot register the file layer");
}

FailingSyncFiles::~FailingSyncFiles() {
    sqlite3_vfs_unregister(&layer_);
    // Registering a layer that is already known just makes it the default again. Unregistering
    // ours alone would not settle which remaining layer becomes the default.
    sqlite3_vfs_register(real_, 1);
}

int FailingSyncFiles::open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FailingSyncFiles*>(vfs->pAppData);
    auto* wrapped = reinterpret_cast<File*>(file);
    wrapped->owner = self;
    wrapped->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + realOffset);
    // SQLite calls close after a failed open whenever the method table is set, so it stays null
    // until the real file proves to have one.
    wrapped->base.pMethods = nullptr;
    // The real layer is passed as its own first argument, because the copy's pAppData now points
    // at this object.
    const int result = self->real_->xOpen(self->real_, name, wrapped->real, flags, outFlags);
    // The table decides here, not the result: a real file that has one must still be closed, even
    // if its open reported an error.
    if (wrapped->real->pMethods == nullptr) return result;
    if (self->methods_.iVersion == 0) {
        // Every file of SQLite's own layer shares one table; ours copies it and replaces
        // close and sync. The rest forward through the copy's entries of the real file.
        const sqlite3_io_methods& own = *wrapped->real->pMethods;
        // The entries follow the member order of sqlite3_io_methods. Copying the version matters,
        // as SQLite uses it to tell which later entries it may call: shared memory needs 2, fetch
        // and unfetch need 3.
        self->methods_ = {
            own.iVersion,
            [](sqlite3_file* f) {
                sqlite3_file* inner = real(f);
                const int closed = inner->pMethods->xClose(inner);
                f->pMethods = nullptr;
                return closed;
            },
            [](sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) { return real(f)->pMethods->xRead(real(f), out, amount, offset); },
            &FailingSyncFiles::write,
            [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
            &FailingSyncFiles::sync,
            [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
            [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
            [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
            [](sqlite3_file* f, int* reserved) { return real(f)->pMethods->xCheckReservedLock(real(f), reserved); },
            [](sqlite3_file* f, int op, void* argument) { return real(f)->pMethods->xFileControl(real(f), op, argument); },
            [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
            [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
            [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int count, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, count, flags); },
            [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
            [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); },
            [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
                return real(f)->pMethods->xFetch(real(f), offset, amount, out);
            },
            [](sqlite3_file* f, sqlite3_int64 offset, void* page) { return real(f)->pMethods->xUnfetch(real(f), offset, page); },
        };
    }
    wrapped->base.pMethods = &self->methods_;
    return result;
}

int FailingSyncFiles::sync(sqlite3_file* file, int flags) {
    FailingSyncFiles& self = *reinterpret_cast<File*>(file)->owner;
    // The flag is read at each call, so a change also reaches files that are already open.
    if (self.failing_) {
        ++self.refused_;
        return SQLITE_IOERR_FSYNC;
    }
    return real(file)->pMethods->xSync(real(file), flags);
}

int FailingSyncFiles::write(sqlite3_file* file, const void* in, int amount, sqlite3_int64 offset) {
    if (reinterpret_cast<File*>(file)->owner->failingWrites_) return SQLITE_FULL;
    return real(file)->pMethods->xWrite(real(file), in, amount, offset);
}

}  // namespace lorvane::test
