// The sandbox-validation folder: only the release build in that profile, a checked place, and
// contents of folders and singly linked files, at most ten thousand entries.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "Lorvane/app/LorvaneExecutionProfile.h"
#include "support/ScratchFolder.h"

namespace lorvane {
namespace lorvane_execution_profile_test {
namespace {

namespace fs = std::filesystem;
using Case = ValidationStorageError::Case;

const std::string release = "org.lorvane.Lorvane";

// Each test gets its own scratch folder as the container, so support() and folder() are only paths
// until a test or the code under test creates them.
class ValidationStorageTest : public ::testing::Test {
protected:
    fs::path support() const { return scratch.path() / "Library" / "Application Support"; }
    fs::path folder() const { return support() / "LorvaneSandboxValidation"; }

    // Turns the thrown ValidationStorageError into a value, where nullopt means the folder was
    // accepted. Another exception type passes through and fails the test.
    std::optional<Case> failure(LorvaneExecutionProfile profile = LorvaneExecutionProfile::sandboxValidation,
                                const std::optional<std::string>& identifier = release) {
        try {
            prepareValidationStorage(profile, identifier, support());
        } catch (const ValidationStorageError& error) {
            return error.errorCase();
        }
        return std::nullopt;
    }

    // `count` files spread over nested folders: every folder and file counts as one entry.
    void fillEntries(int count) {
        int made = 0;
        // folder() must exist before this runs, since create_directory and open make only the last
        // part of a path.
        fs::path current = folder();
        while (made < count) {
            // Every thousandth entry is a folder and later entries go inside it. For 10000 entries
            // that gives 9990 files and 10 nested folders, the last one empty, with at most 1000
            // entries directly in each.
            if (made % 1000 == 999) {
                current /= "deeper";
                fs::create_directory(current);
            } else {
                const int file = ::open((current / std::to_string(made)).c_str(), O_CREAT | O_WRONLY, 0644);
                // A fatal assertion leaves only this helper, which must therefore return void; the
                // calling test carries on but counts as failed.
                ASSERT_GE(file, 0);
                ::close(file);
            }
            ++made;
        }
    }

    test::ScratchFolder scratch;
};

TEST_F(ValidationStorageTest, OnlyTheReleaseBuildInTheValidationProfileMayUseIt) {
    EXPECT_EQ(failure(LorvaneExecutionProfile::standard), Case::unexpectedApplication);
    // This identifier starts with the release one, so a prefix match would wrongly let it in.
    EXPECT_EQ(failure(LorvaneExecutionProfile::sandboxValidation, "org.lorvane.Lorvane.dev"),
              Case::unexpectedApplication);
    EXPECT_EQ(failure(LorvaneExecutionProfile::sandboxValidation, std::nullopt), Case::unexpectedApplication);
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(ValidationStorageTest, FreshContainerGetsAnEmptyAcceptedFolder) {
    EXPECT_EQ(failure(), std::nullopt);
    EXPECT_TRUE(fs::is_directory(folder()));
    EXPECT_TRUE(fs::is_empty(folder()));
    // The second call meets the folder made by the first and must accept it too.
    EXPECT_EQ(failure(), std::nullopt);
}

// Makes ten thousand real files, so it takes as long as the file system needs (about a second).
TEST_F(ValidationStorageTest, TenThousandEntriesAtAnyDepthAreTheLimit) {
    fs::create_directories(folder());
    fillEntries(10000);
    EXPECT_EQ(failure(), std::nullopt);
    // Entry 10001 lies at the top, which then holds just 1001, so only a count over the whole tree
    // can refuse it.
    test::ScratchFolder::write(folder() / "one-more", "");
    EXPECT_EQ(failure(), Case::unsafeLocation);
}

TEST_F(ValidationStorageTest, LinksInsideOrOnTheWayAreRefusedAndKept) {
    struct Row {
        const char* name;
        std::function<void()> arrange;
    };
    const Row rows[] = {
        {"a file with a second hard link",
         [&] {
             test::ScratchFolder::write(folder() / "store", "x");
             // The second name is outside the folder, so listing the folder shows nothing odd;
             // only the file's link count gives it away.
             fs::create_hard_link(folder() / "store", scratch.path() / "second-name");
         }},
        {"a symbolic link deep inside",
         [&] {
             fs::create_directories(folder() / "a" / "b");
             fs::create_symlink("/etc/hostname", folder() / "a" / "b" / "link");
         }},
        {"Application Support is a link",
         [&] {
             // A real folder with the right name waits behind the link, so a check that follows
             // links would find nothing wrong.
             fs::create_directories(scratch.path() / "real" / "LorvaneSandboxValidation");
             fs::create_directories(support().parent_path());
             fs::create_directory_symlink(scratch.path() / "real", support());
         }},
        {"the folder is a file", [&] { test::ScratchFolder::write(folder(), ""); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one scratch folder, so each starts by emptying it; remove_all deletes a
        // symbolic link itself, not its target.
        for (const auto& entry : fs::directory_iterator(scratch.path())) fs::remove_all(entry.path());
        row.arrange();
        const auto before = scratch.listing();
        EXPECT_EQ(failure(), Case::unsafeLocation);
        // A refusal must leave the tree as it was, with nothing deleted, repaired or added.
        EXPECT_EQ(scratch.listing(), before);
    }
}

TEST_F(ValidationStorageTest, RootMustBeTheNamedFolderDirectlyInApplicationSupport) {
    const auto refusal = [&](const fs::path& target) -> std::optional<Case> {
        try {
            validateValidationRoot(target, support());
        } catch (const ValidationStorageError& error) {
            return error.errorCase();
        }
        return std::nullopt;
    };
    EXPECT_EQ(refusal(support() / "Other"), Case::unsafeLocation);
    EXPECT_EQ(refusal(support() / "x" / "LorvaneSandboxValidation"), Case::unsafeLocation);
    // Normalised, this and the next path would equal folder(), so their refusal shows that the
    // path counts as written.
    EXPECT_EQ(refusal(support() / "x" / ".." / "LorvaneSandboxValidation"), Case::unsafeLocation);
    EXPECT_EQ(refusal(support() / "." / "LorvaneSandboxValidation"), Case::unsafeLocation);
    EXPECT_FALSE(fs::exists(support()));
    // Accepted although support() does not exist yet, as the line before has just confirmed.
    EXPECT_EQ(refusal(folder()), std::nullopt);
}

}  // namespace
}  // namespace lorvane_execution_profile_test
}  // namespace lorvane
