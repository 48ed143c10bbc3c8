// A quit while a cache write is held at its flush for good (the disk never answers for that file):
// the termination steps wait for the user's data, give the cache write up at their bound, and the
// write released afterwards never lands. The hold sits at the system call (FolderFlushes).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include <unistd.h>

#include "FolderFlushes.h"
#include "Lorvane/app/AppModel.h"
#include "Lorvane/taste/DiscoveryCacheStore.h"
#include "Lorvane/taste/DiscoveryController.h"
#include "Platform/AtomicFile.h"
#include "support/RunOnEventLoop.h"
#include "support/ScratchFolder.h"

namespace lorvane::test {
namespace quit_bound_test {
namespace {

namespace fs = std::filesystem;

// Whether this process has a temporary of `file` open: a write of it is in its flush.
bool writing(const fs::path& file) {
    const std::string temporary = file.filename().string() + ".tmp-";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target.filename().string().starts_with(temporary)) return true;
    }
    return false;
}

// Holds the first wrapped call made while `file` is being written, until released; every other
// call goes through.
struct HeldFlush {
    explicit HeldFlush(fs::path file) : file(std::move(file)) {}
    fs::path file;
    std::promise<void> reached;
    std::promise<void> released;
    std::shared_future<void> release = released.get_future().share();

    void arm() {
        FolderFlushes::atCall(1, [this] {
            if (!writing(file)) return arm();
            reached.set_value();
            release.wait();
        });
    }
};

TEST(QuitBoundTest, AQuitGivesACacheWriteHeldForGoodUpAtItsBoundAndTheWriteNeverLands) {
    FolderFlushes::reset();
    ScratchFolder scratch;
    AppModel::Environment environment;
    environment.dataHome = scratch.path();
    auto model = std::make_unique<AppModel>(std::move(environment));
    lorvane::testing::runOnEventLoop(model->executor(), model->start());
    const DiscoveryCacheStore& store = model->discoveries().cacheStore();
    ASSERT_TRUE(store.url());
    const fs::path file = *store.url();

    DiscoveryCache kept(DiscoveryContext{"kept", "us", "en"});
    store.save(kept);
    HeldFlush held(file);
    held.arm();
    store.stage(DiscoveryCache(DiscoveryContext{"held", "us", "en"}));
    held.reached.get_future().wait();

    const auto began = std::chrono::steady_clock::now();
    model->terminationSteps();
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_LT(took, AppModel::cacheWriteBound + std::chrono::seconds(2)) << "the quit waited for the held cache write";

    held.released.set_value();
    // The write's end (its temporary going) waits for nothing more of the model.
    model.reset();
    FolderFlushes::takeUnrun();
    FolderFlushes::reset();
    const std::string bytes = platform::AtomicFile::read(file, DiscoveryCacheStore::maximumBytes).bytes.value_or("");
    EXPECT_NE(bytes.find("\"kept\""), std::string::npos) << "the last write that ended is not on disk: " << bytes;
    EXPECT_EQ(bytes.find("\"held\""), std::string::npos) << "the write given up landed";
}

}  // namespace
}  // namespace quit_bound_test
}  // namespace lorvane::test
