// The access facts tell each change once and nothing for a value set again; a renewed
// generation is always a change, and the epoch exists only while authorized.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Lorvane/access/AccessState.h"

namespace lorvane::testing {
namespace access_state_test {
namespace {

TEST(AccessStateTest, EachFactSignalsOnlyWhenItChanges) {
    AccessState access(false);
    QSignalSpy authorized(&access, &AccessState::isAuthorizedChanged);
    QSignalSpy canPlay(&access, &AccessState::canPlayChanged);
    QSignalSpy sample(&access, &AccessState::isSampleModeChanged);
    QSignalSpy music(&access, &AccessState::musicAccessChanged);
    QSignalSpy generation(&access, &AccessState::authorizationGenerationChanged);

    access.setIsAuthorized(false);
    access.setCanPlay(false);
    access.setIsSampleMode(false);
    access.setMusicAccess(MusicAccessState::checking);
    EXPECT_EQ(authorized.count() + canPlay.count() + sample.count() + music.count(), 0);

    access.setIsAuthorized(true);
    access.setIsAuthorized(true);
    access.setCanPlay(true);
    access.setIsSampleMode(true);
    access.setMusicAccess(MusicAccessState::available);
    access.setMusicAccess(MusicAccessState::available);
    EXPECT_EQ(authorized.count(), 1);
    EXPECT_EQ(canPlay.count(), 1);
    EXPECT_EQ(sample.count(), 1);
    EXPECT_EQ(music.count(), 1);

    const UUID before = access.authorizationGeneration();
    EXPECT_EQ(access.accessEpoch(), before);
    access.renewAuthorizationGeneration();
    EXPECT_EQ(generation.count(), 1);
    EXPECT_NE(access.authorizationGeneration(), before);
    access.setIsAuthorized(false);
    EXPECT_FALSE(access.accessEpoch());
}

}  // namespace
}  // namespace access_state_test
}  // namespace lorvane::testing
