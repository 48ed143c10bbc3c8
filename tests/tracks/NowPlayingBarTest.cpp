// The now-playing bar's wiring: the empty bar, the transport following the play gate and the
// player, exactly one seek per slider drag, the album links, the notice's texts, and the drop
// target's outcomes on a widget.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QEnterEvent>
#include <QMimeData>
#include <QTest>

#include "TrackDoubles.h"
#include "support/WidgetRender.h"

#include "Lorvane/tracks/MusicDragEnvelope.h"
#include "Lorvane/tracks/MusicDropTarget.h"
#include "Lorvane/tracks/NowPlayingBar.h"
#include "Lorvane/tracks/PlaybackAvailabilityNotice.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"

namespace lorvane {
namespace now_playing_bar_test {
namespace {

struct BarFixture {
    test::RecordedNowPlaying playback;
    test::RecordedRowModels songs;
    NowPlayingBar bar{{.playback = playback, .songs = songs}};
};

TEST(NowPlayingBar, WithoutASongShowsItsInvitation) {
    BarFixture f;
    test::layOut(f.bar, {1100, 100});
    EXPECT_EQ(f.bar.titleLabel().text(), "Choose your next song");
    EXPECT_EQ(f.bar.subtitleLabel().text(), "Your music, your pace.");
    EXPECT_FALSE(f.bar.feedback().isVisible());
    EXPECT_FALSE(f.bar.slider().isEnabled());
    EXPECT_TRUE(f.bar.previousButton().isEnabled()) << "the transport still follows the play gate";
    EXPECT_EQ(f.bar.titleLabel().textFormat(), Qt::PlainText);
}

TEST(NowPlayingBar, TheTransportSharesOneCentreLineAndThePlayDiscIsItsSize) {
    BarFixture f;
    test::layOut(f.bar, {1100, 100});
    const QRect previous = test::geometryIn(f.bar.previousButton(), f.bar);
    const QRect play = test::geometryIn(f.bar.playPauseButton(), f.bar);
    const QRect next = test::geometryIn(f.bar.nextButton(), f.bar);
    EXPECT_EQ(play.size(), QSize(40, 40));
    EXPECT_EQ(previous.size(), QSize(32, 32));
    EXPECT_EQ(play.center().y(), previous.center().y());
    EXPECT_EQ(play.center().y(), next.center().y());
    EXPECT_EQ(play.left() - previous.right() - 1, 8);
    EXPECT_EQ(next.left() - play.right() - 1, 8);
}

TEST(NowPlayingBar, TheCreditLineReadsTheStoreAndAsksItOncePerSong) {
    BarFixture f;
    f.playback.track = test::song("s1", "Song");
    f.bar.refresh();
    EXPECT_EQ(f.bar.attribution().text(), QStringLiteral("Artist s1 \u00B7 Album"));
    EXPECT_EQ(f.songs.lookups, (std::vector<std::string>{"request s1", "load s1"}));

    // The store learns the song's artists and album: the line follows on the next turn.
    f.songs.stored["s1"] = SongAttribution{
        .id = ResourceID{"s1"},
        .artists = {MusicResource{.id = ResourceID{"c", ResourceKind::artist, ResourceOrigin::catalog}, .title = "C"}},
        .album = MusicResource{.id = ResourceID{"x", ResourceKind::album, ResourceOrigin::catalog}, .title = "X"}};
    emit f.songs.changed();
    test::settle();
    EXPECT_EQ(f.bar.attribution().text(), QStringLiteral("C \u00B7 X"));
    EXPECT_EQ(f.songs.lookups.size(), 2u) << "the same song is not asked again";

    // A new value of the same song asks nothing; another song is asked; the pointer over the
    // line asks at once.
    f.playback.track->title = "Song (remastered)";
    f.bar.refresh();
    EXPECT_EQ(f.songs.lookups.size(), 2u);
    f.playback.track = test::song("s2", "Other");
    f.bar.refresh();
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&f.bar.attribution(), &enter);
    EXPECT_EQ(f.songs.lookups, (std::vector<std::string>{"request s1", "load s1", "request s2", "load s2", "load s2"}));

    // Library credits with an artist, or sample data: no lookup at all.
    f.songs.lookups.clear();
    f.songs.libraryCredits["s3"] = {MusicResource{.id = ResourceID{"a", ResourceKind::artist, ResourceOrigin::catalog},
                                                  .title = "A"}};
    f.playback.track = test::song("s3", "Third");
    f.bar.refresh();
    EXPECT_EQ(f.bar.attribution().text(), QStringLiteral("A \u00B7 Album"));
    f.songs.sampleMode = true;
    f.playback.track = test::song("s4", "Fourth");
    f.bar.refresh();
    QCoreApplication::sendEvent(&f.bar.attribution(), &enter);
    EXPECT_TRUE(f.songs.lookups.empty());
}

TEST(NowPlayingBar, TransportFollowsThePlayGateAndThePlayer) {
    BarFixture f;
    f.playback.track = test::song("s1", "<i>Song</i> & Co");
    f.playback.duration = 200;
    f.playback.playing = true;
    f.songs.playable = false;
    f.bar.refresh();
    EXPECT_FALSE(f.bar.previousButton().isEnabled());
    EXPECT_TRUE(f.bar.playPauseButton().isEnabled()) << "pausing stays possible";
    EXPECT_EQ(f.bar.playPauseButton().accessibleName(), "Pause");
    EXPECT_EQ(f.bar.titleLabel().text(), "<i>Song</i> & Co");
    f.playback.playing = false;
    f.bar.refresh();
    EXPECT_FALSE(f.bar.playPauseButton().isEnabled());
    f.songs.playable = true;
    f.playback.preparing = true;
    f.bar.refresh();
    EXPECT_FALSE(f.bar.nextButton().isEnabled());
    EXPECT_FALSE(f.bar.slider().isEnabled());
    f.playback.preparing = false;
    f.bar.refresh();
    f.bar.playPauseButton().click();
    f.bar.nextButton().click();
    f.bar.previousButton().click();
    EXPECT_EQ(f.playback.log, (std::vector<std::string>{"toggle", "next", "previous"}));
}

TEST(NowPlayingBar, OneSeekPerDragWithTheShownPositionWhenTheHandleDidNotMove) {
    BarFixture f;
    f.playback.track = test::song("s1", "Song");
    f.playback.duration = 200;
    f.playback.position = 75;
    f.bar.refresh();
    QSlider& slider = f.bar.slider();
    EXPECT_EQ(f.bar.elapsedLabel().text(), "1:15");

    slider.setSliderDown(true);
    slider.setSliderPosition(90'000);
    slider.setSliderPosition(120'000);
    EXPECT_TRUE(f.playback.log.empty()) << "no seek while the drag goes on";
    EXPECT_EQ(f.bar.elapsedLabel().text(), "1:15") << "the elapsed text keeps the displayed position";
    slider.setSliderDown(false);
    EXPECT_EQ(f.playback.log, (std::vector<std::string>{"seek 120"}));

    // Pressed and released without moving: the seek goes where the handle stood.
    f.playback.log.clear();
    f.playback.position = 40;
    f.bar.refresh();
    slider.setSliderDown(true);
    slider.setSliderDown(false);
    EXPECT_EQ(f.playback.log, (std::vector<std::string>{"seek 40"}));
}

TEST(NowPlayingBar, ALongTitleIsWholeWhereTheBarHasRoomAndEndsWithAnEllipsisWhereItHasNot) {
    struct Case {
        const char* name;
        int width;
        bool whole;
    };
    for (const Case& c : {Case{"room for every column", 1400, true}, Case{"too narrow", 760, false}}) {
        SCOPED_TRACE(c.name);
        // Inside a window, as in the program: a bar that is a window of its own would be held at
        // its least width by its layout.
        test::RecordedNowPlaying playback;
        test::RecordedRowModels songs;
        QWidget window;
        auto* bar = new NowPlayingBar({.playback = playback, .songs = songs}, &window);
        const QString title = QStringLiteral("A Title Long Enough To Need Most Of A Narrow Bar (Remastered)");
        playback.track = test::song("s1", title.toStdString());
        bar->refresh();
        test::layOut(window, {c.width, 100});
        bar->setGeometry(0, 0, c.width, 100);
        test::settle();
        ASSERT_EQ(bar->width(), c.width);
        EXPECT_EQ(bar->titleLabel().text(), title) << "readers and tool tips keep the whole title";
        EXPECT_GE(bar->slider().width(), bar->slider().minimumWidth()) << "the title gives way, not the position";
        const QRect shown = test::geometryIn(bar->titleLabel(), *bar);
        EXPECT_LE(shown.right(), test::geometryIn(bar->feedback(), *bar).left()) << "the title stays off the buttons";
        EXPECT_LE(bar->titleLabel().fontMetrics().horizontalAdvance(bar->titleLabel().shownText()), shown.width());
        if (c.whole) {
            EXPECT_EQ(bar->titleLabel().shownText(), title);
        } else {
            EXPECT_TRUE(bar->titleLabel().shownText().endsWith(QChar(0x2026))) << bar->titleLabel().shownText().toStdString();
        }
    }
}

TEST(NowPlayingBar, TheTransportAndFeedbackButtonsGrowWithTheText) {
    BarFixture f;
    f.playback.track = test::song("s1", "Song");
    f.bar.refresh();
    test::layOut(f.bar, {1100, 100});
    const struct {
        const char* name;
        QAbstractButton& button;
        int side;
        int grown;
    } cases[] = {
        {"previous", f.bar.previousButton(), 32, 16}, {"play", f.bar.playPauseButton(), 40, 20},
        {"next", f.bar.nextButton(), 32, 16},         {"like", f.bar.feedback().like(), 0, 14},
    };
    std::vector<QSize> before;
    for (const auto& c : cases) {
        if (c.side > 0) {
            EXPECT_EQ(c.button.size(), QSize(c.side, c.side)) << c.name;
        }
        before.push_back(c.button.size());
    }
    QFont font = f.bar.font();
    font.setPointSizeF(QApplication::font().pointSizeF() * 3);
    f.bar.setFont(font);
    test::layOut(f.bar, {1100, 300});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // At three times the text the symbol grows to twice its size, the most the bar holds at
        // the narrowest window, and the button by as much around it.
        EXPECT_EQ(c.button.width(), before[i].width() + c.grown) << c.name;
        EXPECT_EQ(c.button.height(), before[i].height() + c.grown) << c.name;
    }
    test::layOut(f.bar, {936, 300});
    const QRect like = test::geometryIn(f.bar.feedback().like(), f.bar);
    const QRect rest = test::geometryIn(f.bar.feedback().rest(), f.bar);
    EXPECT_LE(like.right(), rest.left()) << "at the narrowest window the buttons still stand apart";
    EXPECT_LE(test::geometryIn(f.bar.feedback(), f.bar).right(), test::geometryIn(f.bar.previousButton(), f.bar).left());
    const QRect play = test::geometryIn(f.bar.playPauseButton(), f.bar);
    EXPECT_EQ(play.center().y(), test::geometryIn(f.bar.previousButton(), f.bar).center().y());
}

TEST(NowPlayingBar, ArtworkAndTitleOpenTheAlbum) {
    BarFixture f;
    f.playback.track = test::song("s1", "Song");
    f.playback.track->album = "";
    f.bar.refresh();
    test::layOut(f.bar, {1100, 100});
    QTest::mouseClick(&f.bar.titleLabel(), Qt::LeftButton);
    EXPECT_EQ(f.playback.log, (std::vector<std::string>{"album s1"}));
    EXPECT_EQ(f.bar.titleLabel().toolTip(), "Song") << "an empty album gives the title";
}

TEST(PlaybackAvailabilityNotice, WordsEachStateAndWaitsWhileChecking) {
    MusicAccessState state = MusicAccessState::checking;
    int refreshes = 0;
    PlaybackAvailabilityNotice notice({.musicAccess = [&] { return state; }, .refreshAccess = [&] { ++refreshes; }});
    EXPECT_EQ(notice.label().text(), "Checking Apple Music playback access. Please try again shortly.");
    EXPECT_FALSE(notice.tryAgain().isEnabled());
    state = MusicAccessState::available;
    notice.refresh();
    const QString available = notice.label().text();
    state = MusicAccessState::serviceUnavailable;
    notice.refresh();
    EXPECT_EQ(notice.label().text(), available);
    EXPECT_TRUE(notice.tryAgain().isEnabled());
    notice.tryAgain().click();
    notice.tryAgain().click();
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(notice.label().textFormat(), Qt::PlainText);
}

TEST(MusicDropTarget, ADropIsDecodedAndAppliedOnTheNextTurn) {
    QWidget target;
    test::layOut(target, {200, 60});
    auto sink = std::make_shared<RecordingLogSink>();
    std::vector<MusicDrag> received;
    QStringList errors;
    auto* dropTarget = new MusicDropTarget(target, MusicDropTarget::Feedback::insertion,
                        {.receive = [&](const MusicDrag& drag) { return received.push_back(drag), true; },
                         .showError = [&](const QString& message) { errors << message; },
                         .log = Log("DragDrop", sink)});
    const MusicDrag drag = MusicDrag::track(test::song("s1", "Song"));
    QMimeData data;
    data.setData(MusicDragEnvelope::mimeType(), MusicDragEnvelope::encode(drag));
    EXPECT_TRUE(dropTarget->drop(&data));
    EXPECT_TRUE(received.empty()) << "applied on the next turn of the loop";
    test::settle();
    EXPECT_EQ(received, std::vector{drag});
    EXPECT_TRUE(errors.isEmpty());

    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_FALSE(dropTarget->drop(&text));
    test::settle();
    EXPECT_EQ(sink->messages(), (std::vector<std::string>{"drag.drop.dataReceived", "drag.drop.mainEntered",
                                                           "drag.drop.applied", "drag.drop.negotiation.rejected"}));
}

}  // namespace
}  // namespace now_playing_bar_test
}  // namespace lorvane
