// The storage check on a temporary data home: the marker on a fresh container, refusals for
// foreign markers, symbolic links and wrong places, and that no check ever removes or rewrites.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/app/DataHome.h"
#include "Platform/FileSystemError.h"
#include "support/ScratchFolder.h"

namespace lorvane {
namespace container_bootstrap_test {
namespace {

namespace fs = std::filesystem;
using Case = BootstrapError::Case;

// Runs the storage preparation against a scratch folder and checks both its result and what it
// leaves on disk. Most tests arrange files or links below the data home, take a listing, call
// prepare and compare the listing again, so a refusal that changed the tree would show. Failures
// are compared by the case of the thrown error. The last test needs no disk: it resolves the data
// home from an argument, two environment values and a working folder.
const std::string release(ContainerBootstrap::releaseBundleIdentifier);
const std::string development(ContainerBootstrap::developmentBundleIdentifier);

class ContainerBootstrapTest : public ::testing::Test {
protected:
    // The folder is not created in advance, so a test that arranges nothing also checks that
    // prepare creates the whole path, or that a refusal creates none of it.
    fs::path dataHome() const { return scratch.path() / "share"; }
    fs::path container(const std::string& identifier = release) const { return dataHome() / identifier; }
    fs::path support() const { return container() / "Library" / "Application Support"; }
    fs::path marker() const { return support() / ".lorvane-structure-v1"; }

    // The case of the BootstrapError that prepare throws; fails the test on success.
    std::optional<Case> prepareFailure(const std::optional<std::string>& identifier = release) {
        // Only a BootstrapError is turned into a case; another exception type leaves the helper
        // and fails the test.
        try {
            ContainerBootstrap::prepare(identifier, dataHome());
        } catch (const BootstrapError& error) {
            return error.errorCase();
        }
        // An empty optional equals no case, so a preparation that unexpectedly succeeds fails the
        // caller's comparison.
        return std::nullopt;
    }

    test::ScratchFolder scratch;
};

TEST_F(ContainerBootstrapTest, FreshContainerGetsTheMarkerOnceAndLaterRunsWriteNothing) {
    const Container prepared = ContainerBootstrap::prepare(release, dataHome());
    EXPECT_EQ(prepared.root, container());
    EXPECT_EQ(prepared.applicationSupport, support());
    EXPECT_EQ(prepared.caches, container() / "Library" / "Caches");
    EXPECT_EQ(prepared.preferences, container() / "Library" / "Preferences");
    EXPECT_EQ(prepared.temporary, container() / "tmp");
    EXPECT_EQ(test::ScratchFolder::read(marker()), "lorvane.structure=1\n");
    // The 19 visible characters and the line feed make 20 bytes.
    EXPECT_EQ(fs::file_size(marker()), 20u);
    EXPECT_EQ(fs::status(marker()).permissions() & fs::perms::others_write, fs::perms::none);

    const auto before = scratch.listing();
    // A rewrite with the same bytes would leave the contents equal, so the time of the last write
    // is compared as well.
    const auto written = fs::last_write_time(marker());
    ContainerBootstrap::prepare(release, dataHome());
    EXPECT_EQ(scratch.listing(), before);
    EXPECT_EQ(fs::last_write_time(marker()), written);
}

TEST_F(ContainerBootstrapTest, MarkerIsWrittenBesideExistingDataWithoutTouchingIt) {
    // Writing this file also creates the Lorvane folder, which together with the marker makes the
    // two entries counted at the end.
    test::ScratchFolder::write(support() / "Lorvane" / "Lorvane.store", "rows");
    ContainerBootstrap::prepare(release, dataHome());
    EXPECT_EQ(test::ScratchFolder::read(support() / "Lorvane" / "Lorvane.store"), "rows");
    EXPECT_EQ(test::ScratchFolder::read(marker()), ContainerBootstrap::markerContents);
    // No temporary file is left beside the marker.
    EXPECT_EQ(std::distance(fs::directory_iterator(support()), fs::directory_iterator()), 2);
}

TEST_F(ContainerBootstrapTest, ReleaseAndDevelopmentBuildsEachUseTheirOwnContainer) {
    ContainerBootstrap::prepare(release, dataHome());
    ContainerBootstrap::prepare(development, dataHome());
    EXPECT_TRUE(fs::exists(container(release) / "Library/Application Support/.lorvane-structure-v1"));
    EXPECT_TRUE(fs::exists(container(development) / "Library/Application Support/.lorvane-structure-v1"));
}

TEST_F(ContainerBootstrapTest, OtherApplicationsAreRefusedBeforeAnythingIsCreated) {
    EXPECT_EQ(prepareFailure("org.example.Other"), Case::unexpectedApplication);
    EXPECT_EQ(prepareFailure(std::nullopt), Case::unexpectedApplication);
    EXPECT_EQ(prepareFailure("org.lorvane.lorvane"), Case::unexpectedApplication);
    // Checked after all three refusals: the identifier has to be judged before the first folder is
    // made, or an empty container would be left behind.
    EXPECT_TRUE(scratch.listing().empty());
    EXPECT_EQ(BootstrapError(Case::unexpectedApplication).description(),
              "Lorvane could not verify its private storage. No data was reset.");
}

TEST_F(ContainerBootstrapTest, ForeignMarkersAreRefusedAndLeftAsTheyAre) {
    struct Row {
        const char* name;
        std::string contents;
    };
    // The first row has the right length of 20 bytes, so a check of the size alone would accept
    // it. The others hold 21, 19, 21 and 0 bytes; the empty marker must be refused too, not filled
    // in as if it were absent.
    const Row rows[] = {
        {"one byte different", "lorvane.structure=2\n"},
        {"carriage return, 21 bytes", "lorvane.structure=1\r\n"},
        {"no line feed", "lorvane.structure=1"},
        {"one byte more", "lorvane.structure=1\n\n"},
        {"empty", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::ScratchFolder::write(marker(), row.contents);
        test::ScratchFolder::write(support() / "data.json", "{}");
        // Taken after the marker and the data file are in place, so it covers both.
        const auto before = scratch.listing();
        EXPECT_EQ(prepareFailure(), Case::invalidMarker);
        EXPECT_EQ(scratch.listing(), before);
    }
    EXPECT_EQ(BootstrapError(Case::invalidMarker).description(),
              "Lorvane found an incompatible storage marker. Existing data was preserved.");
}

TEST_F(ContainerBootstrapTest, MarkerReachedThroughASymbolicLinkIsRefusedEvenWhenItsTargetIsRight) {
    // The target holds exactly the accepted contents, so only the link itself can be the reason
    // for the refusal.
    test::ScratchFolder::write(scratch.path() / "elsewhere" / "marker", "lorvane.structure=1\n");
    fs::create_directories(support());
    fs::create_symlink(scratch.path() / "elsewhere" / "marker", marker());
    const auto before = scratch.listing();
    EXPECT_EQ(prepareFailure(), Case::invalidMarker);
    EXPECT_EQ(scratch.listing(), before);
}

TEST_F(ContainerBootstrapTest, SymbolicLinksAndFilesOnTheWayAreRefused) {
    const auto real = scratch.path() / "real";
    struct Row {
        const char* name;
        std::function<void()> arrange;
    };
    // Each row puts one wrong entry at a different level, from the data home down to Application
    // Support, so every level of the path has to be checked and not just the last.
    const Row rows[] = {
        {"Application Support is a link",
         [&] {
             fs::create_directories(real);
             fs::create_directories(support().parent_path());
             fs::create_directory_symlink(real, support());
         }},
        {"Library is a link",
         [&] {
             // The target has its own Application Support, so the full path resolves through the
             // link, and only a look at Library itself reveals it.
             fs::create_directories(real / "Application Support");
             fs::create_directories(container());
             fs::create_directory_symlink(real, container() / "Library");
         }},
        {"Application Support is a file", [&] { test::ScratchFolder::write(support(), "not a folder"); }},
        {"the container is a link",
         [&] {
             fs::create_directories(real);
             fs::create_directories(dataHome());
             fs::create_directory_symlink(real, container());
         }},
        {"the data home is a link",
         [&] {
             fs::create_directories(real);
             fs::create_directory_symlink(real, dataHome());
         }},
        {"the container is a file", [&] { test::ScratchFolder::write(container(), "x"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Removing a symbolic link does not follow it, so the link's target is cleared separately
        // on the next line. Both must be gone before the next row can put a folder, link or file
        // in the same place.
        fs::remove_all(scratch.path() / "share");
        fs::remove_all(real);
        row.arrange();
        const auto before = scratch.listing();
        EXPECT_EQ(prepareFailure(), Case::unsafeLocation);
        EXPECT_EQ(scratch.listing(), before);
    }
}

TEST_F(ContainerBootstrapTest, HomeFoldersThatAreNotTheApplicationsContainerAreRefused) {
    // Only the development container exists; the release one stays missing for a check below.
    fs::create_directories(container(development));
    fs::create_directories(scratch.path() / "plain");
    const auto refusal = [](const fs::path& home, const std::string& identifier) -> std::optional<Case> {
        try {
            ContainerBootstrap::prepareLocation(home, identifier);
        } catch (const BootstrapError& error) {
            return error.errorCase();
        }
        return std::nullopt;
    };
    EXPECT_EQ(refusal(scratch.path() / "plain", release), Case::unsafeLocation);
    // The folder exists but carries the other build's name, so existence alone is not enough.
    EXPECT_EQ(refusal(container(development), release), Case::unsafeLocation);
    EXPECT_EQ(refusal(container(release), release), Case::unsafeLocation);  // missing
    // A relative path is refused even though it ends in the right name.
    EXPECT_EQ(refusal(fs::path("share") / release, release), Case::unsafeLocation);
    EXPECT_EQ(refusal(container(development), "org.example"), Case::unexpectedApplication);
    // The path ends in "/./", which leaves its last component empty, so it has to be normalised
    // before its name is compared with the identifier.
    EXPECT_NO_THROW(ContainerBootstrap::prepareLocation(container(development) / "." / "", development));
}

TEST_F(ContainerBootstrapTest, UnreadableDataFolderEndsInPreparationFailed) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    fs::create_directories(support());
    fs::permissions(support(), fs::perms::none);
    // An EXPECT and not an ASSERT, so that the permissions are restored even when this check
    // fails.
    EXPECT_EQ(prepareFailure(), Case::preparationFailed);
    // Restored before the marker is looked up, because fs::exists throws when it may not search
    // the folder.
    fs::permissions(support(), fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(marker()));
    EXPECT_EQ(BootstrapError(Case::preparationFailed).description(),
              "Lorvane could not finish preparing its local storage. Reopen the app to try again.");
}

TEST(DataHome, ArgumentThenXdgVariableThenHomeFolder) {
    const fs::path cwd = "/work/dir";
    // A relative argument is taken from the working folder: "data" in /work/dir gives
    // /work/dir/data.
    EXPECT_EQ(DataHome::resolve("data", "/xdg", "/home/u", cwd), fs::path("/work/dir/data"));
    EXPECT_EQ(DataHome::resolve(std::nullopt, "/xdg/", "/home/u", cwd), fs::path("/xdg"));
    // A relative XDG value is passed over, not resolved against the working folder, and the home
    // folder decides.
    EXPECT_EQ(DataHome::resolve(std::nullopt, "relative", "/home/u", cwd), fs::path("/home/u/.local/share"));
    EXPECT_EQ(DataHome::resolve(std::nullopt, std::nullopt, "/home/u", cwd), fs::path("/home/u/.local/share"));
    // The working folder is no fallback: with no argument, variable or home there is no data home.
    EXPECT_EQ(DataHome::resolve(std::nullopt, std::nullopt, std::nullopt, cwd), std::nullopt);
}

}  // namespace
}  // namespace container_bootstrap_test
}  // namespace lorvane
