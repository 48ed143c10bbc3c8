// The listening-history notices: their texts follow the setting, "Got it" writes the flag once,
// the invitation's note goes once the notice was dismissed, and the button opens the Apple Music
// pane.
#include <gtest/gtest.h>

#include "preferences/PreferencesFixture.h"

#include "Lorvane/preferences/ListeningHistoryNotices.h"
#include "Lorvane/views/SessionButton.h"

#include <QSignalSpy>

namespace lorvane::testing {
namespace listening_history_notices_test {
namespace {

// Builds the listening-history notice and the invitation's note over the demo model and checks
// that they stay in step with it. Both widgets get the same parts: the user data that stores the
// dismissal, the preferences host that holds the setting, and a callback that opens a pane. A
// click or a setting change goes into that shared state, and the test then reads the result from
// the widgets.
class ListeningHistoryNoticesTest : public PreferencesFixture {
protected:
    ListeningHistoryNoticeParts noticeParts() {
        return {model->userData(), preferences->host(),
                [this](PreferencesPaneID pane) { preferences->opener().open(pane); }};
    }
};

TEST_F(ListeningHistoryNoticesTest, GotItWritesTheFlagOnceAndTheInvitationNoteGoes) {
    QWidget card;
    // The card owns the note as its Qt parent and deletes it.
    auto* note = new InvitationHistoryNote(noticeParts(), &card);
    EXPECT_TRUE(note->showsNote());
    ListeningHistoryNotice notice(noticeParts());
    EXPECT_EQ(notice.introduction()->titleLabel()->text(), "Lorvane listening stays separate from Apple Music");

    // The spy starts after both widgets exist, so it counts just the two clicks. The second finds
    // the flag already set and saves nothing.
    QSignalSpy saved(&model->userData(), &UserData::settingsEnvelopeChanged);
    notice.gotItButton()->click();
    EXPECT_TRUE(model->userData().settingsEnvelope().listeningHistoryNoticeDismissed);
    notice.gotItButton()->click();
    EXPECT_EQ(saved.count(), 1);
    // The click was on the notice, yet the note hides too, because both follow the same stored
    // flag.
    EXPECT_FALSE(note->showsNote());
}

TEST_F(ListeningHistoryNoticesTest, TheIntroductionFollowsTheSettingAndOpensTheAppleMusicPane) {
    ListeningHistoryNotice notice(noticeParts());
    // Changed after the notice was built, so the existing labels have to update.
    preferences->host().setContributesToListeningHistory(true);
    EXPECT_EQ(notice.introduction()->titleLabel()->text(), "Lorvane listening may contribute to Apple Music history");
    EXPECT_TRUE(notice.introduction()->messageLabel()->text().endsWith("Review this in Settings > Apple Music."));

    // Starts on another pane, so that ending on the Apple Music pane can only come from the click.
    preferences->opener().open(PreferencesPaneID::data);
    notice.introduction()->changeButton()->click();
    EXPECT_EQ(preferences->navigation().pane(), PreferencesPaneID::music);
    EXPECT_NE(preferences->opener().view()->musicPane(), nullptr);
}

TEST_F(ListeningHistoryNoticesTest, TheCardNeverGrowsWiderThan560) {
    ListeningHistoryNotice notice(noticeParts());
    // The 900 offered is more than the limit, so the notice's own maximum has to hold the width
    // down.
    test::layOut(notice, QSize(900, 400));
    EXPECT_LE(notice.width(), ListeningHistoryNotice::maximumWidth);
}

}  // namespace
}  // namespace listening_history_notices_test
}  // namespace lorvane::testing
