// Renders the song list, the now-playing bar and the availability notice under the light and the
// dark system palette into build/test/gallery/tracks, for a person to look at, and checks what the
// pictures are for: the texts stay readable against what is painted behind them, whatever the
// system's appearance, and the bar keeps its own height.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

#include "TrackDoubles.h"
#include "support/WidgetRender.h"

#include "Lorvane/tracks/NowPlayingBar.h"
#include "Lorvane/tracks/PlaybackAvailabilityNotice.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/tracks/VectorTrackSource.h"
#include "Lorvane/views/SessionBackground.h"
#include "Lorvane/views/SessionTheme.h"

namespace lorvane {
namespace tracks_gallery_test {
namespace {

// The system palette of one appearance for the duration of a rendering.
struct Appearance {
    // Member initialisers run before the constructor's body, so this holds the palette from before
    // the change, and the destructor puts it back even when a test returns early.
    QPalette saved = QApplication::palette();
    explicit Appearance(bool dark) {
        QPalette palette = saved;
        if (dark) {
            palette.setColor(QPalette::Window, QColor(0x202124));
            palette.setColor(QPalette::WindowText, Qt::white);
            palette.setColor(QPalette::Base, QColor(0x17181A));
            palette.setColor(QPalette::Text, Qt::white);
            palette.setColor(QPalette::Button, QColor(0x2A2B2E));
            palette.setColor(QPalette::ButtonText, Qt::white);
        } else {
            palette.setColor(QPalette::Window, QColor(0xF2F2F2));
            palette.setColor(QPalette::WindowText, Qt::black);
            palette.setColor(QPalette::Base, Qt::white);
            palette.setColor(QPalette::Text, Qt::black);
            palette.setColor(QPalette::Button, QColor(0xE8E8E8));
            palette.setColor(QPalette::ButtonText, Qt::black);
        }
        // Set for the whole application, so an Appearance has to exist before the widgets that are
        // meant to start out with its colours.
        QApplication::setPalette(palette);
    }
    ~Appearance() { QApplication::setPalette(saved); }
};

// The window's own backdrop under the piece.
struct Stage {
    QWidget host;
    Stage() {
        auto* layout = new QVBoxLayout(&host);
        // These 12 points above and below are the 24 that the song list test adds to the view's
        // height.
        layout->setContentsMargins(0, 12, 0, 12);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, QColor(SessionBackground::base));
        host.setPalette(palette);
        // A plain widget does not fill its own background by default; without this the base colour
        // set above would not be painted behind the piece.
        host.setAutoFillBackground(true);
        SessionTheme::apply(&host, AppBackground::ocean);
    }
};

// Relative luminance as WCAG defines it: each channel is made linear first, then weighted by how
// bright it looks, from 0 for black to 1 for white.
double luminance(const QColor& color) {
    // Very dark channel values lie on the straight part of the sRGB curve, the others on the power
    // part.
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// The lighter colour goes on top, so the order of the arguments does not matter. Black against
// white gives 1.05 / 0.05 = 21, and equal colours give 1.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(TracksGallery, SongListInBothAppearances) {
    for (const bool dark : {false, true}) {
        // Declared before the stage, so the palette is in place when the widgets are built and is
        // restored only after the stage is gone.
        Appearance appearance(dark);
        Stage stage;
        std::vector<Track> tracks = test::songs(6);
        // Rows 1 to 3 get the awkward content: a title with markup characters, a missing duration,
        // and two credited artists, one with an ampersand.
        tracks[1].title = "<b>x</b> & y";
        tracks[2].duration.reset();
        tracks[3].creditedArtists = std::vector<MusicResource>{{.id = {}, .title = "Ada"}, {.id = {}, .title = "Grace & Co"}};
        VectorTrackSource source(tracks);
        test::RecordedRowModels models;
        models.preferences.emplace("s0", test::preference(tracks[0], TrackAffinity::liked));
        // A rest that ends 30 days after the models' own clock, so that this row is drawn as
        // resting next to the liked first row.
        models.preferences.emplace(
            "s3", test::preference(tracks[3], TrackAffinity::neutral, models.clock.addingTimeInterval(30 * 86400.0)));
        // The identifiers come from the source, so this has to follow its creation, and the
        // selection on the next line needs the finished order.
        for (int row = 0; row < 6; ++row) models.order.push_back(source.selectionID(row));
        models.selection.setSelected({models.order[2]}, models.order);
        auto* view = new TrackListView({.source = source, .models = models}, {.showsTrackNumber = false});
        stage.host.layout()->addWidget(view);
        const QString name = QStringLiteral("tracks/song-list-%1").arg(dark ? "dark" : "light");
        const QImage image = test::render(stage.host, {900, view->sizeHint().height() + 24}, 2.0, name);
        // The title of the first row against the backdrop painted behind it.
        const TrackRowLayout layout = view->layoutOf(0);
        // The row layout is in the view's coordinates but the picture is of the host, so the
        // view's position has to be added.
        const QPoint origin = test::geometryIn(*view, stage.host).topLeft();
        // Taken two points inside the right end of the title's area at mid height, where a short
        // title leaves the backdrop bare.
        const QColor behind = test::colorAt(image, origin + QPoint(int(layout.title.right()) - 2, int(layout.title.center().y())));
        // 4.5 is the WCAG AA minimum for normal text. The same two text colours are checked in
        // both appearances, so a light system palette showing through behind them would fail here.
        EXPECT_GE(contrast(QColor(0xF4F4F5), behind), 4.5);
        EXPECT_GE(contrast(QColor(0xB9BBC1), behind), 4.5);
    }
}

TEST(TracksGallery, NowPlayingBarAndNoticeInBothAppearances) {
    for (const bool dark : {false, true}) {
        Appearance appearance(dark);
        // The empty bar is rendered as well, because it uses a plain subtitle label where a
        // playing song has the attribution view.
        for (const bool playing : {false, true}) {
            Stage stage;
            test::RecordedNowPlaying playback;
            test::RecordedRowModels songs;
            if (playing) {
                // The identifier matches the key of the preference stored below, which is how the
                // bar's like button finds it.
                playback.track = test::song("s1", "Night Drive Home");
                playback.track->creditedArtists = std::vector<MusicResource>{{.id = {}, .title = "Ada"}, {.id = {}, .title = "Grace"}};
                playback.duration = 245;
                playback.position = 81;
                playback.playing = true;
                songs.preferences.emplace("s1", test::preference(*playback.track, TrackAffinity::liked));
            }
            auto* bar = new NowPlayingBar({.playback = playback, .songs = songs});
            stage.host.layout()->addWidget(bar);
            const QString name =
                QStringLiteral("tracks/now-playing-%1-%2").arg(playing ? "song" : "empty", dark ? "dark" : "light");
            // No height is asked for, so that the check below measures the bar's own.
            const QImage image = test::render(stage.host, {1100, 0}, 2.0, name);
            // Its ideal height: 8 above the panel, 12 inside it around the 56-point artwork.
            EXPECT_EQ(bar->height(), 8 + 12 + 56 + 12) << name.toStdString();
            // The panel just after the subtitle's text, where nothing else is drawn.
            QWidget& subtitle = playing ? static_cast<QWidget&>(bar->attribution()) : bar->subtitleLabel();
            const QRect line = test::geometryIn(subtitle, stage.host);
            // The widget may be wider than its text, so the end of the text is measured: by the
            // size hint for the attribution and by the font for the label. Sampling 6 points
            // beyond it avoids hitting a glyph.
            const int textEnd = playing ? bar->attribution().sizeHint().width()
                                        : bar->subtitleLabel().fontMetrics().horizontalAdvance(bar->subtitleLabel().text());
            const QColor behind = test::colorAt(image, QPoint(line.left() + textEnd + 6, line.center().y()));
            EXPECT_GE(contrast(QColor(0xF4F4F5), behind), 4.5) << name.toStdString();
            EXPECT_GE(contrast(QColor(0xB9BBC1), behind), 4.5) << name.toStdString();
        }
        Stage stage;
        // Replaces the stage's margins so that the backdrop shows on all four sides of the card.
        stage.host.layout()->setContentsMargins(16, 16, 16, 16);
        // The access state is fixed to a missing network, so the notice has something to report
        // and the picture does not depend on the machine.
        auto* notice = new PlaybackAvailabilityNotice(
            {.musicAccess = [] { return MusicAccessState(MusicAccessState::networkUnavailable); }});
        stage.host.layout()->addWidget(notice);
        const QImage image =
            test::render(stage.host, {560, 0}, 2.0, QStringLiteral("tracks/availability-notice-%1").arg(dark ? "dark" : "light"));
        // Inside the card, in its padding under the text.
        const QRect card = test::geometryIn(*notice, stage.host);
        // Three points above the card's bottom edge is still inside the card, so this reads the
        // card's own colour and not the backdrop's.
        const QColor behind = test::colorAt(image, QPoint(card.center().x(), card.bottom() - 3));
        EXPECT_GE(contrast(QColor(0xF4F4F5), behind), 4.5) << dark;
    }
}

}  // namespace
}  // namespace tracks_gallery_test
}  // namespace lorvane
