// The now-playing bar's wiring: the empty bar, the transport following the play gate and the
// player, exactly one seek per slider drag, the album links, the notice's texts, and the drop
// target's outcomes on a widget.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "TrackDoubles.h"
#include "support/WidgetRender.h"

#include "Lorvane/tracks/MusicDragEnvelope.h"
#include "Lorvane/tracks/MusicDropTarget.h"
#include "Lorvane/tracks/NowPlayingBar.h"
#include "Lorvane/tracks/PlaybackAvailabilityNotice.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/TextScale.h"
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

// Without a song the artwork is a picture, not a nameless button a reader could press; with one it
// is the button named after the album.
TEST(NowPlayingBar, TheArtworkIsAButtonOnlyWithASong) {
    PaintedItemsAccessible::install();
    BarFixture f;
    test::layOut(f.bar, {1100, 100});
    QAccessibleInterface* artwork = QAccessible::queryAccessibleInterface(&f.bar.albumButton());
    ASSERT_NE(artwork, nullptr);
    EXPECT_NE(artwork->role(), QAccessible::Button);
    ASSERT_NE(artwork->actionInterface(), nullptr);
    EXPECT_TRUE(artwork->actionInterface()->actionNames().isEmpty());

    f.playback.track = test::song("s1", "Song");
    f.bar.refresh();
    EXPECT_EQ(artwork->role(), QAccessible::Button);
    EXPECT_FALSE(artwork->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(artwork->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    f.playback.track.reset();
    f.bar.refresh();
    EXPECT_NE(artwork->role(), QAccessible::Button) << "a picture again once the song is gone";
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

// Like, Rest and Dislike ask the song's models the same for a click, the space key and a screen
// reader's toggle, and show (and read) the stored preference: unchanged until the models change
// it, then the new one, which the next gesture asks to undo.
TEST(NowPlayingBar, FeedbackAsksTheSameForEveryGestureAndShowsTheStoredPreference) {
    PaintedItemsAccessible::install();
    enum class Gesture { click, key, reader };
    const Track song = test::song("s1", "Song");
    const struct {
        const char* name;
        IconButton& (FeedbackControls::*button)();
        const char* asked;
        TrackPreference stored;
        const char* askedAgain;
    } buttons[] = {
        {"Like Song", &FeedbackControls::like, "like s1", test::preference(song, TrackAffinity::liked), "like s1"},
        {"Dislike Song", &FeedbackControls::dislike, "dislike s1", test::preference(song, TrackAffinity::disliked),
         "dislike s1"},
        {"Rest Song for 90 days", &FeedbackControls::rest, "rest s1",
         test::preference(song, TrackAffinity::neutral, Date(800'000'000).addingTimeInterval(3600)), "endRest s1"},
    };
    for (const Gesture gesture : {Gesture::click, Gesture::key, Gesture::reader}) {
        for (const auto& b : buttons) {
            SCOPED_TRACE(::testing::Message() << b.name << ", gesture " << int(gesture));
            BarFixture f;
            f.playback.track = song;
            f.bar.refresh();
            IconButton& button = (f.bar.feedback().*b.button)();
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->role(), QAccessible::CheckBox);
            EXPECT_EQ(face->text(QAccessible::Name), b.name);
            const auto act = [&] {
                if (gesture == Gesture::click) QTest::mouseClick(&button, Qt::LeftButton);
                if (gesture == Gesture::key) QTest::keyClick(&button, Qt::Key_Space);
                if (gesture == Gesture::reader) face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            };
            act();
            EXPECT_EQ(f.songs.log, std::vector<std::string>{b.asked});
            EXPECT_FALSE(button.isChecked()) << "nothing stored yet";
            EXPECT_FALSE(face->state().checked);

            f.songs.preferences.emplace("s1", b.stored);
            emit f.songs.changed();
            test::settle();
            EXPECT_TRUE(button.isChecked());
            EXPECT_TRUE(face->state().checked);
            act();
            EXPECT_EQ(f.songs.log, (std::vector<std::string>{b.asked, b.askedAgain}));
            EXPECT_TRUE(face->state().checked) << "still what is stored";
        }
    }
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

// A click is a press and a release at one point: on the groove the knob goes there and the song
// seeks there once, as a drag that ends there would; a press on the knob itself seeks where it
// stood. A screen reader's set-value seeks at once.
TEST(NowPlayingBar, AClickOnThePositionSeeksToThePointClickedAndAReadersValueSeeksToo) {
    BarFixture f;
    f.playback.track = test::song("s1", "Song");
    f.playback.duration = 200;
    f.playback.position = 20;
    f.bar.refresh();
    test::layOut(f.bar, {1100, 100});
    QSlider& slider = f.bar.slider();
    ASSERT_TRUE(slider.isEnabled());

    struct Case {
        double fraction;
        int seconds;
    };
    for (const Case c : {Case{0.8, 160}, Case{0.25, 50}, Case{1.0, 200}, Case{0.0, 0}}) {
        f.playback.log.clear();
        const int x = std::clamp(int(std::lround(c.fraction * slider.width())), 0, slider.width() - 1);
        const QPoint at(x, slider.height() / 2);
        QTest::mousePress(&slider, Qt::LeftButton, {}, at);
        EXPECT_TRUE(f.playback.log.empty()) << c.fraction << ": no seek before the release";
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, at);
        ASSERT_EQ(f.playback.log.size(), 1u) << c.fraction;
        const int sought = std::stoi(f.playback.log.front().substr(5));
        EXPECT_NEAR(sought, c.seconds, 6) << c.fraction << ": " << f.playback.log.front();
        EXPECT_FALSE(slider.isSliderDown());
    }

    // On the knob: where it stands (the position the bar shows), not a page away.
    f.playback.log.clear();
    f.playback.position = 100;
    f.bar.refresh();
    const QPoint onKnob(slider.width() / 2, slider.height() / 2);
    QTest::mousePress(&slider, Qt::LeftButton, {}, onKnob);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, onKnob);
    ASSERT_EQ(f.playback.log.size(), 1u);
    EXPECT_NEAR(std::stoi(f.playback.log.front().substr(5)), 100, 2) << f.playback.log.front();

    f.playback.log.clear();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_TRUE(reader && reader->valueInterface());
    reader->valueInterface()->setCurrentValue(150'000);
    EXPECT_EQ(f.playback.log, (std::vector<std::string>{"seek 150"}));
    f.playback.log.clear();
    f.bar.refresh();
    EXPECT_TRUE(f.playback.log.empty()) << "the bar's own updates never seek";
}

// The keys seek from where the song is now, which the player knows better than the bar's last
// refresh: the arrows by a few seconds, the page keys by more, Home to the start and End to the
// last second, never so far that the song ends and the next one starts.
TEST(NowPlayingBar, ThePositionsKeysSeekFromTheSongsPositionNowAndNeverPastItsEnd) {
    BarFixture f;
    f.playback.track = test::song("s1", "Song");
    f.playback.duration = 200;
    f.playback.position = 60;
    f.bar.refresh();
    QSlider& slider = f.bar.slider();
    ASSERT_TRUE(slider.isEnabled());

    struct Case {
        Qt::Key key;
        double live;
        double sought;
    };
    const Case cases[] = {
        {Qt::Key_Right, 60.7, 65.7}, {Qt::Key_Up, 60.7, 65.7},         {Qt::Key_Left, 60.7, 55.7},
        {Qt::Key_Down, 60.7, 55.7},  {Qt::Key_PageUp, 60.7, 90.7},     {Qt::Key_PageDown, 60.7, 30.7},
        {Qt::Key_Home, 60.7, 0},     {Qt::Key_End, 60.7, 199},         {Qt::Key_Left, 3, 0},
        {Qt::Key_PageDown, 20, 0},   {Qt::Key_Right, 197, 199},        {Qt::Key_PageUp, 180, 199},
        {Qt::Key_Right, 199.5, 199.5}, {Qt::Key_End, 199.5, 199},
    };
    for (const Case& c : cases) {
        f.playback.sought.clear();
        f.playback.live = c.live;
        QTest::keyClick(&slider, c.key);
        ASSERT_EQ(f.playback.sought.size(), 1u) << QTest::toString(c.key) << " from " << c.live;
        EXPECT_NEAR(f.playback.sought.front(), c.sought, 0.001) << QTest::toString(c.key) << " from " << c.live;
    }

    // Disabled (no length known), the keys seek nothing.
    f.playback.sought.clear();
    f.playback.duration = 0;
    f.bar.refresh();
    ASSERT_FALSE(slider.isEnabled());
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_End}) QTest::keyClick(&slider, key);
    EXPECT_TRUE(f.playback.sought.empty());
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

// A bar inside a window, as in the program (a bar that is a window of its own is held at its least
// width by its layout), with a song and its text at `scale` times the default size: the window's
// font and every font set on a view grow, as a larger type size grows them.
struct ScaledBar {
    test::RecordedNowPlaying playback;
    test::RecordedRowModels songs;
    QWidget window;
    NowPlayingBar* bar = new NowPlayingBar({.playback = playback, .songs = songs}, &window);

    ScaledBar(double scale, int width) {
        playback.track = test::song("s1", "A Title Long Enough To Need Most Of A Narrow Bar (Remastered)");
        bar->refresh();
        const QList<QWidget*> views = window.findChildren<QWidget*>();
        for (auto view = views.rbegin(); view != views.rend(); ++view) {
            if ((*view)->testAttribute(Qt::WA_SetFont)) (*view)->setFont(TextScale::grown((*view)->font(), scale));
        }
        QFont font = window.font();
        font.setPointSizeF(QApplication::font().pointSizeF() * scale);
        window.setFont(font);
        test::layOut(window, {width, 900});
        bar->setGeometry(0, 0, width, bar->sizeHint().height());
        test::settle();
        // The width may choose another arrangement, which asks its own height.
        bar->setGeometry(0, 0, width, bar->sizeHint().height());
        test::settle();
    }
};

// A button grows by as much as its symbol, which grows as much as the text, so the margin around
// the symbol stays; the artwork is as tall as the song's two lines beside it, never under 56.
TEST(NowPlayingBar, ButtonsGrowWithTheirSymbolsAndTheArtworkWithTheSongsLines) {
    for (const double scale : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        ScaledBar f(scale, 1920);
        const auto grown = [scale](double area, double symbol) { return int(std::lround(area + symbol * scale - symbol)); };
        const struct {
            const char* name;
            const QWidget& view;
            QSize size;
        } cases[] = {
            {"previous", f.bar->previousButton(), {grown(32, 16), grown(32, 16)}},
            {"play", f.bar->playPauseButton(), {grown(40, 20), grown(40, 20)}},
            {"next", f.bar->nextButton(), {grown(32, 16), grown(32, 16)}},
            {"like", f.bar->feedback().like(), {grown(27, 14), grown(28, 14)}},
            {"dislike", f.bar->feedback().dislike(), {grown(27, 14), grown(28, 14)}},
        };
        for (const auto& c : cases) EXPECT_EQ(c.view.size(), c.size) << c.name;
        const QRect title = test::geometryIn(f.bar->titleLabel(), *f.bar);
        const QRect feedback = test::geometryIn(f.bar->feedback(), *f.bar);
        const QRect credit = test::geometryIn(f.bar->attribution(), *f.bar);
        const int lines = credit.bottom() + 1 - std::min(title.top(), feedback.top());
        const QRect artwork = test::geometryIn(*f.bar->artwork().parentWidget(), *f.bar);
        EXPECT_EQ(artwork.size(), QSize(std::max(56, lines), std::max(56, lines)));
        if (scale > 1) {
            EXPECT_GT(lines, 56) << "larger text makes the lines the measure";
        }
        EXPECT_EQ(f.bar->artwork().pointSize(), artwork.width()) << "the picture is drawn at the area's size";
        EXPECT_GE(f.bar->elapsedLabel().width(), int(std::lround(34 * scale)));
    }
}

// Columns that no longer fit one row keep the transport beside the song and move the position to
// the end of the credit line, where the bar stays as tall as the song's lines; narrower, the
// position goes under the transport, beside the song; narrower still, under the song and the
// transport, and only where the transport too must go under the song does the bar stack; each form
// is shorter than the next narrower one.
TEST(NowPlayingBar, ColumnsThatNoLongerFitOneRowStackAndNeverOverlap) {
    using Arrangement = NowPlayingBar::Arrangement;
    const struct {
        double scale;
        int width;
        Arrangement arrangement;
    } cases[] = {
        {1.0, 936, Arrangement::oneRow},
        {1.0, 1920, Arrangement::oneRow},
        {3.0, 700, Arrangement::stacked},
        {3.0, 800, Arrangement::transportBesideSong},
        {3.0, 936, Arrangement::positionUnderTransport},
        {3.0, 1380, Arrangement::positionBesideCredit},
        {3.0, 1920, Arrangement::oneRow},
    };
    const int stackedHeight = ScaledBar(3.0, 700).bar->height();
    const int positionUnderHeight = ScaledBar(3.0, 800).bar->height();
    const int underTransportHeight = ScaledBar(3.0, 936).bar->height();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scale << "x at " << c.width);
        ScaledBar f(c.scale, c.width);
        ASSERT_EQ(f.bar->width(), c.width);
        EXPECT_EQ(f.bar->arrangement(), c.arrangement);
        const QRect artwork = test::geometryIn(*f.bar->artwork().parentWidget(), *f.bar);
        const QRect title = test::geometryIn(f.bar->titleLabel(), *f.bar);
        const QRect feedback = test::geometryIn(f.bar->feedback(), *f.bar);
        const QRect previous = test::geometryIn(f.bar->previousButton(), *f.bar);
        const QRect play = test::geometryIn(f.bar->playPauseButton(), *f.bar);
        const QRect next = test::geometryIn(f.bar->nextButton(), *f.bar);
        const QRect elapsed = test::geometryIn(f.bar->elapsedLabel(), *f.bar);
        const QRect slider = test::geometryIn(f.bar->slider(), *f.bar);
        const QRect duration = test::geometryIn(f.bar->durationLabel(), *f.bar);
        EXPECT_LE(artwork.right(), title.left());
        EXPECT_LE(title.right(), feedback.left()) << "the title ends before the rating buttons";
        EXPECT_LE(feedback.right(), f.bar->width() - 36);
        EXPECT_LT(previous.right(), play.left());
        EXPECT_LT(play.right(), next.left());
        if (c.arrangement == Arrangement::oneRow || c.arrangement == Arrangement::stacked) {
            EXPECT_LT(next.right(), elapsed.left());
        }
        EXPECT_LT(elapsed.right(), slider.left());
        EXPECT_LT(slider.right(), duration.left());
        EXPECT_LE(duration.right(), f.bar->width() - 36);
        EXPECT_GE(slider.width(), f.bar->slider().minimumWidth());
        EXPECT_EQ(play.center().y(), previous.center().y());
        EXPECT_EQ(play.center().y(), next.center().y());
        if (c.arrangement == Arrangement::stacked) {
            EXPECT_LT(artwork.bottom(), play.top()) << "the transport stands under the song";
        } else if (c.arrangement == Arrangement::transportBesideSong) {
            EXPECT_LT(feedback.right(), previous.left()) << "the transport stands beside the song";
            EXPECT_LT(std::max(artwork.bottom(), play.bottom()), slider.top()) << "the position stands under both";
            EXPECT_LT(f.bar->height(), stackedHeight);
        } else if (c.arrangement == Arrangement::positionUnderTransport) {
            EXPECT_LT(feedback.right(), previous.left()) << "the transport stands beside the song";
            EXPECT_LT(feedback.right(), elapsed.left()) << "and so does the position";
            EXPECT_LT(play.bottom(), slider.top()) << "the position stands under the transport";
            EXPECT_LT(f.bar->height(), positionUnderHeight);
        } else if (c.arrangement == Arrangement::positionBesideCredit) {
            const QRect credit = test::geometryIn(f.bar->attribution(), *f.bar);
            EXPECT_LT(feedback.right(), previous.left()) << "the transport stands beside the song";
            EXPECT_LT(duration.right(), previous.left());
            EXPECT_LT(credit.right(), elapsed.left()) << "the position follows the credit line";
            EXPECT_GT(elapsed.top(), title.bottom());
            EXPECT_LE(std::abs(elapsed.center().y() - credit.center().y()), 1);
            EXPECT_EQ(f.bar->height(), artwork.height() + 8 + 2 * 12) << "one row, as tall as the song's lines";
            EXPECT_LT(f.bar->height(), underTransportHeight);
        } else {
            EXPECT_LT(feedback.right(), previous.left()) << "the transport stands beside the song";
            EXPECT_GT(play.bottom(), artwork.top());
        }
        EXPECT_TRUE(f.bar->titleLabel().shownText().endsWith(QChar(0x2026)) || title.width() >= f.bar->titleLabel().sizeHint().width());
    }
}

// A reader hears the credit line by its text and each of its links by name, where it lies, and
// presses them as a click does: the artist opens the artist, the album the album.
TEST(NowPlayingBar, AReaderHearsTheArtistAndTheAlbumOfTheCreditLine) {
    PaintedItemsAccessible::install();
    BarFixture f;
    f.playback.track = test::song("s1", "Song");
    f.bar.refresh();
    test::layOut(f.bar, {1100, 100});
    TrackAttributionView& line = f.bar.attribution();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&line);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Artist s1 \u00B7 Album"));
    ASSERT_EQ(face->childCount(), 2);
    const QRect whole(line.mapToGlobal(QPoint()), line.size());
    struct Case {
        const char* name;
        const char* opens;
    };
    const Case cases[] = {{"Artist s1", "credit s1"}, {"Album", "album s1"}};
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface* link = face->child(i);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->text(QAccessible::Name).toStdString(), cases[i].name);
        EXPECT_EQ(link->role(), QAccessible::Link);
        EXPECT_TRUE(whole.contains(link->rect())) << cases[i].name;
        f.playback.log.clear();
        f.songs.log.clear();
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        const std::vector<std::string> opened = i == 0 ? f.songs.log : f.playback.log;
        EXPECT_EQ(opened, std::vector<std::string>{cases[i].opens});
    }
    EXPECT_LT(face->child(0)->rect().right(), face->child(1)->rect().left());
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

// The focused artwork is a button to the keys: Return and Space press it (they open the album),
// and Space there is not the window's play or pause.
TEST(NowPlayingBar, ReturnAndSpaceOnTheFocusedArtworkOpenTheAlbum) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        QWidget window;
        BarFixture f;
        f.bar.setParent(&window);
        int playOrPause = 0;
        auto* action = new QAction(&window);
        action->setShortcut(QKeySequence(Qt::Key_Space));
        QObject::connect(action, &QAction::triggered, [&playOrPause] { ++playOrPause; });
        window.addAction(action);
        f.playback.track = test::song("s1", "Song");
        f.bar.refresh();
        test::layOut(window, {1100, 100});
        f.bar.setGeometry(0, 0, 1100, 100);
        window.show();
        QApplication::setActiveWindow(&window);
        QWidget& artwork = *f.bar.artwork().parentWidget();
        artwork.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(artwork.hasFocus());
        QTest::keyClick(&artwork, key);
        EXPECT_EQ(f.playback.log, (std::vector<std::string>{"album s1"}));
        EXPECT_EQ(playOrPause, 0);
        f.bar.setParent(nullptr);
    }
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
