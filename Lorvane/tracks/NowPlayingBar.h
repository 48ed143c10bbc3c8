// The strip that shows what plays and drives playback: the song's artwork and title (both open
// its album) with the compact feedback controls and its credit line, previous, play/pause and
// next, and the position slider between the elapsed time and the song's length.
#pragma once

#include "Lorvane/views/CoalescedRefresh.h"
#include "Lorvane/views/ElidingLabel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QWidget>

#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/tracks/ArtworkView.h"
#include "Lorvane/tracks/FeedbackControls.h"
#include "Lorvane/tracks/IconButton.h"
#include "Lorvane/tracks/NowPlayingSource.h"
#include "Lorvane/tracks/NowPlayingState.h"
#include "Lorvane/tracks/TrackAttributionView.h"
#include "Lorvane/tracks/TrackRowModels.h"
#include "TamselUI/TabularDigits.h"

class QAbstractButton;
class QHBoxLayout;
class QPushButton;

namespace lorvane {

class NowPlayingBar final : public QWidget {
    Q_OBJECT

public:
    struct Parts {
        NowPlayingSource& playback;
        // The play gate, the song's preference and its rating actions, the credit links.
        TrackRowModels& songs;
        ArtworkLoader* artwork = nullptr;
    };

    explicit NowPlayingBar(Parts parts, QWidget* parent = nullptr);
    ~NowPlayingBar() override;

    // Reads the models again now; their signals reach it once per event-loop turn.
    void refresh();
    const NowPlayingState& state() const { return state_; }

    QAbstractButton& previousButton();
    QAbstractButton& playPauseButton();
    QAbstractButton& nextButton();
    QSlider& slider() { return *slider_; }
    ElidingLabel& titleLabel() { return *titleLabel_; }
    // The artwork, a button that opens the song's album.
    QWidget& albumButton() { return *artworkArea_; }
    QLabel& subtitleLabel() { return *subtitleLabel_; }
    tamsel::TabularLabel& elapsedLabel() { return *elapsed_; }
    tamsel::TabularLabel& durationLabel() { return *duration_; }
    FeedbackControls& feedback() { return *feedback_; }
    ArtworkView& artwork() { return *artwork_; }
    TrackAttributionView& attribution() { return *attribution_; }
    const ScrubGesture& scrub() const { return scrub_; }
    // How the three columns share the bar: side by side; the song beside the transport with the
    // position at the end of the song's credit line; the song beside the transport with the
    // position under the transport; the song and the transport over the position; or the song
    // over the transport and the position.
    enum class Arrangement { oneRow, positionBesideCredit, positionUnderTransport, transportBesideSong, stacked };
    Arrangement arrangement() const { return arrangement_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How much larger than the default the bar's text is drawn, never below 1.
    double scale() const;
    // The artwork, the times and the arrangement at the bar's type size.
    void fitToText();
    int artworkSide() const;
    static int timeWidth(const QWidget& label, double scale);
    int rowWidth(bool withPosition, bool positionBesideCredit) const;
    // The least width of the song beside the transport with the position under it.
    int positionUnderTransportWidth() const;
    Arrangement fitted() const;
    void arrange(Arrangement arrangement);
    void scheduleRefresh();
    void refreshPosition();
    void openAlbum();
    void refreshCredits(bool newSong);
    void lookUpCredits(bool batched);

    NowPlayingSource& playback_;
    TrackRowModels& songs_;
    NowPlayingState state_;
    std::optional<Track> shownTrack_;
    bool shownOnce_ = false;
    std::optional<TrackCredits> shownCredits_;
    ScrubGesture scrub_;
    CoalescedRefresh refreshes_{this, [this] { refresh(); }};
    bool showsArtworkFocus_ = false;
    Arrangement arrangement_ = Arrangement::oneRow;

    QHBoxLayout* firstRow_;
    QHBoxLayout* secondRow_;
    QHBoxLayout* creditRow_;
    // The transport over the position, in the first row while the bar is so arranged; the bar
    // deletes it when it is out of the row at the end.
    QVBoxLayout* transportColumn_;
    QWidget* song_;
    QWidget* transport_;
    QWidget* position_;
    QWidget* artworkArea_;
    ArtworkView* artwork_;
    QWidget* spinner_;
    ElidingLabel* titleLabel_;
    QWidget* titleLink_;
    FeedbackControls* feedback_;
    QLabel* subtitleLabel_;
    TrackAttributionView* attribution_;
    IconButton* previous_;
    QAbstractButton* playPause_;
    IconButton* next_;
    tamsel::TabularLabel* elapsed_;
    QSlider* slider_;
    tamsel::TabularLabel* duration_;
};

}  // namespace lorvane
