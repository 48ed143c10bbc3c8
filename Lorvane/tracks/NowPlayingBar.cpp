// The now-playing bar's layout, observation and actions.
#include "Lorvane/tracks/NowPlayingBar.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Lorvane/tracks/PositionSlider.h"
#include "Lorvane/views/ElidingLabel.h"
#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/NameToolTip.h"
#include "Lorvane/views/PressableAccessible.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionSpinner.h"
#include "Lorvane/views/SessionTheme.h"
#include "Lorvane/views/TextScale.h"
#include "TamselUI/PaintCache.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/TabularDigits.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

constexpr double artworkSize = 56;
constexpr int columnSpacing = 16;
// The slider counts in milliseconds: a day fits an int many times over.
constexpr double sliderScale = 1000;

int sliderUnits(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    return static_cast<int>(std::lround(std::min(seconds, 86400.0) * sliderScale));
}

// The artwork opens the song's album, by the pointer, Return or a reader's press alike: a reader
// hears it as a button named after the album. Without a song it is only a picture, no button.
class AlbumArtworkButton final : public QWidget, public Pressable {
public:
    AlbumArtworkButton(std::function<void()> open, QWidget* parent) : QWidget(parent), open_(std::move(open)) {}
    void press() override { open_(); }
    QAccessible::Role pressableRole() const override { return hasSong_ ? QAccessible::Button : QAccessible::Graphic; }
    bool canPress() const override { return hasSong_; }
    void setHasSong(bool hasSong) { hasSong_ = hasSong; }

    // Space presses it as it presses a focused button, not the window's play or pause.
    static bool isPlainSpace(const QEvent* event) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        return key->key() == Qt::Key_Space &&
               (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::KeyboardModifiers();
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && isPlainSpace(event)) {
            event->accept();
            return true;
        }
        return NameToolTip::shown(*this, event) || QWidget::event(event);
    }

private:
    std::function<void()> open_;
    bool hasSong_ = false;
};

// The accent disc of play and pause, lighter under the pointer and darker while pressed. The
// button is the 40-point disc, so it shares the centre line of previous and next; its shadow is
// drawn outside it by an effect.
class PlayPauseButton final : public QAbstractButton {
    static constexpr double discSide = 40;
    static constexpr double symbolSize = 20;

public:
    explicit PlayPauseButton(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(sizeHint());
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        shadow_ = new QGraphicsDropShadowEffect(this);
        shadow_->setBlurRadius(8);
        shadow_->setOffset(0, 4);
        setGraphicsEffect(shadow_);
    }
    void setSymbol(const QString& symbol) {
        if (symbol_ != symbol) {
            symbol_ = symbol;
            update();
        }
    }
    const QString& symbol() const { return symbol_; }
    // With larger text the symbol grows as much as the text and the disc by as much, so the
    // ring around the symbol stays (see IconButton).
    QSize sizeHint() const override {
        const int side = int(std::lround(discSide + shownSymbolSize() - symbolSize));
        return {side, side};
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange) setFixedSize(sizeHint());
        QAbstractButton::changeEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const SessionAccentPalette accent = SessionTheme::paletteOf(this);
        const QRectF disc(rect());
        const bool enabled = isEnabled();
        QColor shadow = accent.color();
        shadow.setAlphaF(enabled ? 0.35f : 0.0f);
        if (shadow_->color() != shadow) shadow_->setColor(shadow);
        painter.setOpacity(SessionStyles::opacity(enabled));
        const QColor fill = enabled && isDown() ? accent.pressedColor() : enabled && hovered_ ? accent.hoverColor()
                                                                                             : accent.color();
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(disc);
        const double symbol = shownSymbolSize();
        tamsel::SymbolPainter::paint(painter, QRectF(disc.center() - QPointF(symbol / 2, symbol / 2), QSizeF(symbol, symbol)), symbol_,
                                     QColor(18, 19, 21), tamsel::PaintCache::of(this));
    }
    void enterEvent(QEnterEvent* event) override {
        hovered_ = true;
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        hovered_ = false;
        update();
        QAbstractButton::leaveEvent(event);
    }
    bool hitButton(const QPoint& point) const override {
        return QLineF(QPointF(point), QRectF(rect()).center()).length() <= width() / 2.0;
    }

private:
    // As the bar's other buttons grow (see IconButton).
    double shownScale() const { return TextScale::of(*this); }
    double shownSymbolSize() const { return symbolSize * shownScale(); }

    QString symbol_ = QStringLiteral("play.fill");
    bool hovered_ = false;
    QGraphicsDropShadowEffect* shadow_;
};

QLabel* plainLabel(const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Titles come from the catalog or the user: never markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}  // namespace

NowPlayingBar::NowPlayingBar(Parts parts, QWidget* parent)
    : QWidget(parent), playback_(parts.playback), songs_(parts.songs) {
    setAccessibleName(tr("Now playing"));
    // Its ideal height, whatever room its column leaves under it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const QFont body = tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal);
    const QFont title = tamsel::textStyleFont(tamsel::TextStyle::title3, QFont::Medium);
    const QColor secondary(SessionColors::mutedText);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24 + 12, 8 + 12, 24 + 12, 12);
    outer->setSpacing(12);
    firstRow_ = new QHBoxLayout();
    firstRow_->setSpacing(columnSpacing);
    secondRow_ = new QHBoxLayout();
    secondRow_->setSpacing(columnSpacing);
    outer->addLayout(firstRow_);
    outer->addLayout(secondRow_);
    transportColumn_ = new QVBoxLayout();
    transportColumn_->setSpacing(4);

    // The song column.
    auto* song = new QWidget(this);
    song_ = song;
    auto* songRow = new QHBoxLayout(song);
    songRow->setContentsMargins(0, 0, 0, 0);
    songRow->setSpacing(12);
    artworkArea_ = new AlbumArtworkButton([this] { openAlbum(); }, song);
    artworkArea_->setFixedSize(int(artworkSize), int(artworkSize));
    artworkArea_->setFocusPolicy(Qt::TabFocus);
    artworkArea_->installEventFilter(this);
    artwork_ = new ArtworkView(parts.artwork, artworkSize, {}, artworkArea_);
    // The dimmed square and turning arc over the artwork while the player prepares.
    spinner_ = new SessionSpinner({.arc = Qt::white, .diameter = 16, .backdrop = QColor(0, 0, 0, 122), .backdropRadius = 12},
                                  artworkArea_);
    spinner_->setAccessibleName(tr("Preparing playback…"));
    spinner_->setGeometry(0, 0, int(artworkSize), int(artworkSize));
    spinner_->hide();
    songRow->addWidget(artworkArea_);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(8);
    // Where the bar is too narrow for the whole title (a long one, a larger type size), it ends with
    // an ellipsis instead of a letter cut off under the feedback buttons.
    titleLabel_ = new ElidingLabel(song);
    titleLabel_->setFont(title);
    {
        QPalette palette = titleLabel_->palette();
        palette.setColor(QPalette::WindowText, QColor(SessionColors::brightText));
        titleLabel_->setPalette(palette);
    }
    titleLabel_->installEventFilter(this);
    titleLink_ = titleLabel_;
    feedback_ = new FeedbackControls(songs_, FeedbackState::Variant::compact, song);
    titleRow->addWidget(titleLabel_, 0);
    titleRow->addWidget(feedback_, 0);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    subtitleLabel_ = plainLabel(body, secondary, song);
    subtitleLabel_->setText(tr("Your music, your pace."));
    attribution_ = new TrackAttributionView(true, body, [this](const Track& track, const TrackAttributionView::Link& link) {
        if (link.album) {
            playback_.openAlbum(track);
        } else {
            songs_.openCredit(track);
        }
    }, song);
    connect(attribution_, &TrackAttributionView::pointerEntered, this, [this] { lookUpCredits(false); });
    // The credit line, and beside it the position where the bar puts it there.
    creditRow_ = new QHBoxLayout();
    creditRow_->setSpacing(columnSpacing);
    creditRow_->addWidget(subtitleLabel_);
    creditRow_->addWidget(attribution_);
    texts->addLayout(creditRow_);
    songRow->addLayout(texts, 1);

    // The transport.
    auto* transport = new QWidget(this);
    transport_ = transport;
    auto* transportRow = new QHBoxLayout(transport);
    transportRow->setContentsMargins(0, 0, 0, 0);
    transportRow->setSpacing(8);
    previous_ = new IconButton(QStringLiteral("backward.end.fill"), {32, 32}, 16, transport);
    previous_->setAccessibleName(tr("Previous song"));
    previous_->setToolTip(tr("Previous song"));
    auto* playPause = new PlayPauseButton(transport);
    playPause_ = playPause;
    next_ = new IconButton(QStringLiteral("forward.end.fill"), {32, 32}, 16, transport);
    next_->setAccessibleName(tr("Next song"));
    next_->setToolTip(tr("Next song"));
    transportRow->addWidget(previous_);
    transportRow->addWidget(playPause_);
    transportRow->addWidget(next_);

    // The position column.
    auto* position = new QWidget(this);
    position_ = position;
    auto* positionRow = new QHBoxLayout(position);
    positionRow->setContentsMargins(0, 0, 0, 0);
    positionRow->setSpacing(8);
    positionRow->addStretch(1);
    elapsed_ = new tamsel::TabularLabel({}, body, position);
    duration_ = new tamsel::TabularLabel({}, body, position);
    for (tamsel::TabularLabel* label : {elapsed_, duration_}) {
        label->setColor(secondary);
        label->setMinimumWidth(timeWidth(*label, 1));
        FontFollower::follow(label, [this, label] { label->setMinimumWidth(timeWidth(*label, scale())); });
    }
    auto* positionSlider = new PositionSlider(position);
    slider_ = positionSlider;
    slider_->setMaximumWidth(256);
    slider_->setMinimumWidth(120);
    slider_->setAccessibleName(tr("Playback position"));
    slider_->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal{height:4px;background:#303238;border-radius:2px;}"
        "QSlider::sub-page:horizontal{background:#B9BBC1;border-radius:2px;}"
        "QSlider::handle:horizontal{background:#F4F4F5;width:12px;height:12px;margin:-4px 0;border-radius:6px;}"
        "QSlider::sub-page:horizontal:disabled{background:#303238;}"
        "QSlider::handle:horizontal:disabled{background:#6B6E75;}"));
    positionRow->addWidget(elapsed_);
    positionRow->addWidget(slider_, 1);
    positionRow->addWidget(duration_);
    arrange(Arrangement::oneRow);

    connect(previous_, &QAbstractButton::clicked, this, [this] { playback_.previous(); });
    connect(next_, &QAbstractButton::clicked, this, [this] { playback_.next(); });
    connect(playPause_, &QAbstractButton::clicked, this, [this] { playback_.togglePlayPause(); });
    connect(slider_, &QSlider::sliderPressed, this, [this] {
        // Seeded with where the knob stands as the press begins: the shown position for a press on
        // the knob, the point pressed for a press on the groove (the knob jumps there first), never
        // a value left from an earlier drag.
        scrub_.begin(slider_->sliderPosition() / sliderScale);
    });
    connect(slider_, &QSlider::sliderMoved, this, [this](int value) {
        scrub_.move(value / sliderScale);
        refreshPosition();
    });
    connect(slider_, &QSlider::sliderReleased, this, [this] {
        if (const auto seconds = scrub_.end()) playback_.seek(*seconds);
        refreshPosition();
    });
    // A value set with the knob not held (a screen reader's set-value, a key) seeks at once; the
    // bar's own updates set the value with the slider's signals blocked.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        if (slider_->isSliderDown() || scrub_.isScrubbing()) return;
        playback_.seek(value / sliderScale);
        refreshPosition();
    });
    // A key seeks from where the song is now, not from the value the knob was last given.
    connect(positionSlider, &PositionSlider::stepped, this, [this](PositionStep step) {
        if (scrub_.isScrubbing()) return;
        playback_.seek(PositionKeys::target(step, playback_.livePosition(), playback_.displayedDuration()));
        refreshPosition();
    });
    connect(&playback_, &NowPlayingSource::changed, this, &NowPlayingBar::scheduleRefresh);
    connect(&playback_, &NowPlayingSource::positionChanged, this, &NowPlayingBar::refreshPosition);
    connect(&songs_, &TrackRowModels::changed, this, &NowPlayingBar::scheduleRefresh);
    FontFollower::follow(this, [this] { fitToText(); });
    refresh();
}

QAbstractButton& NowPlayingBar::previousButton() { return *previous_; }
QAbstractButton& NowPlayingBar::playPauseButton() { return *playPause_; }
QAbstractButton& NowPlayingBar::nextButton() { return *next_; }

void NowPlayingBar::scheduleRefresh() { refreshes_.schedule(); }

void NowPlayingBar::refresh() {
    const std::optional<Track> track = playback_.displayedTrack();
    const auto idOf = [](const std::optional<Track>& song) { return song ? std::optional(song->id) : std::nullopt; };
    // Another song, not the same song changed: a new value with the same identifier asks nothing.
    const bool newSong = !shownOnce_ || idOf(track) != idOf(shownTrack_);
    if (!shownOnce_ || track != shownTrack_) {
        shownOnce_ = true;
        shownTrack_ = track;
        const QString title = track ? QString::fromStdString(track->title) : QString();
        const QString album = track && !track->album.empty() ? QString::fromStdString(track->album) : title;
        artwork_->setArtwork(track ? track->artworkURL : std::nullopt, title);
        artworkArea_->setCursor(track ? Qt::PointingHandCursor : Qt::ArrowCursor);
        artworkArea_->setFocusPolicy(track ? Qt::TabFocus : Qt::NoFocus);
        static_cast<AlbumArtworkButton*>(artworkArea_)->setHasSong(track.has_value());
        artworkArea_->setAccessibleName(album);
        titleLabel_->setText(track ? title : tr("Choose your next song"));
        titleLabel_->setToolTip(track ? album.toHtmlEscaped() : QString());
        titleLabel_->setCursor(track ? Qt::PointingHandCursor : Qt::ArrowCursor);
        feedback_->setVisible(track.has_value());
        subtitleLabel_->setVisible(!track);
        attribution_->setVisible(track.has_value());
        shownCredits_.reset();
        // The feedback buttons come and go with the song, and with them the width the row needs.
        arrange(fitted());
    }
    refreshCredits(newSong);
    feedback_->setTrack(track);
    refreshPosition();
}

void NowPlayingBar::refreshPosition() {
    NowPlayingInputs inputs{.hasTrack = shownTrack_.has_value(),
                            .position = playback_.displayedPosition(),
                            .duration = playback_.displayedDuration(),
                            .isPlaying = playback_.isPlaying(),
                            .isPreparing = playback_.isPreparing(),
                            .canPlay = songs_.canPlay(),
                            .scrubPosition = std::nullopt};
    if (scrub_.isScrubbing()) inputs.scrubPosition = scrub_.scrubPosition();
    state_ = NowPlayingState::of(inputs);
    previous_->setEnabled(state_.previousEnabled);
    next_->setEnabled(state_.nextEnabled);
    playPause_->setEnabled(state_.playPauseEnabled);
    playPause_->setAccessibleName(state_.playPauseTitle);
    playPause_->setToolTip(state_.playPauseTitle);
    static_cast<PlayPauseButton*>(playPause_)->setSymbol(state_.playPauseSymbol);
    spinner_->setVisible(state_.showsPreparing);
    elapsed_->setText(state_.elapsedText);
    duration_->setText(state_.durationText);
    const QSignalBlocker quiet(slider_);
    slider_->setEnabled(state_.sliderEnabled);
    slider_->setRange(0, sliderUnits(state_.sliderMaximum));
    if (!scrub_.isScrubbing()) slider_->setValue(sliderUnits(state_.sliderValue));
}

void NowPlayingBar::refreshCredits(bool newSong) {
    const std::optional<TrackCredits> credits =
        shownTrack_ ? std::optional(songs_.credits(*shownTrack_)) : std::nullopt;
    if (credits != shownCredits_ || newSong) {
        shownCredits_ = credits;
        attribution_->setTrack(shownTrack_, credits ? credits->artists : std::nullopt,
                               credits ? credits->album : std::nullopt);
    }
    // Each new song is looked up once: queued with the others and, as the bar shows its album,
    // read at once.
    if (newSong) lookUpCredits(true);
}

void NowPlayingBar::lookUpCredits(bool batched) {
    if (!shownTrack_ || !shownCredits_ || !shownCredits_->needsLookup || !songs_.looksUpCredits()) return;
    if (batched) songs_.requestAttribution(*shownTrack_);
    songs_.loadAttribution(*shownTrack_);
}

NowPlayingBar::~NowPlayingBar() {
    if (transportColumn_->parent() == nullptr) delete transportColumn_;
}

void NowPlayingBar::openAlbum() {
    if (shownTrack_) playback_.openAlbum(*shownTrack_);
}

double NowPlayingBar::scale() const { return TextScale::of(*this); }

// As tall as the song's two lines beside it where larger text makes them taller than the artwork
// at the default size: a picture grown further would only push the page down.
int NowPlayingBar::artworkSide() const {
    const int titleRow = std::max(titleLabel_->sizeHint().height(), feedback_->sizeHint().height());
    const int creditLine = std::max(subtitleLabel_->sizeHint().height(), attribution_->sizeHint().height());
    return std::max(int(artworkSize), titleRow + 4 + creditLine);
}

// A time's frame is 34 wide at the default text size and grows with the text; never too narrow
// for "0:00" in the label's own font.
int NowPlayingBar::timeWidth(const QWidget& label, double scale) {
    return std::max(int(std::lround(34 * scale)), tamsel::TabularDigits::width(label.font(), QStringLiteral("0:00")));
}

// The least width that holds the song column with the start of its title, or with its credit line
// beside the position when `positionBesideCredit`, and the transport whole beside it, and with them,
// when `withPosition`, the times around a slider at its least width.
int NowPlayingBar::rowWidth(bool withPosition, bool positionBesideCredit) const {
    const QMargins margins = layout()->contentsMargins();
    const int titleStart = QFontMetrics(titleLabel_->font()).averageCharWidth() * 6;
    const int titleRow = titleStart + (feedback_->isVisibleTo(song_) ? 8 + feedback_->sizeHint().width() : 0);
    const int positionColumn = elapsed_->minimumWidth() + duration_->minimumWidth() + 2 * 8 + slider_->minimumWidth();
    // Beside the position the credit line keeps at least as much room as the position takes.
    const int texts = positionBesideCredit ? std::max(titleRow, 2 * positionColumn + columnSpacing) : titleRow;
    const int songColumn = artworkArea_->width() + 12 + texts;
    return margins.left() + margins.right() + songColumn + columnSpacing + transport_->sizeHint().width() +
           (withPosition ? columnSpacing + positionColumn : 0);
}

int NowPlayingBar::positionUnderTransportWidth() const {
    const int positionColumn = elapsed_->minimumWidth() + duration_->minimumWidth() + 2 * 8 + slider_->minimumWidth();
    const int transport = transport_->sizeHint().width();
    return rowWidth(false, false) - transport + std::max(transport, positionColumn);
}

// One row while it holds every column with the song's lines as wide as the tighter forms give
// them; else the position moves beside the credit line, under the title, and the bar stays as tall
// as the song's lines; else the position goes under the transport, beside the song's lines, and
// the bar grows only by what the transport and the position are taller than them (larger text in
// a narrow window, where every line the bar takes is one the page loses); else the transport
// stays beside the song and the position goes under them; else the song column stands over the
// transport and the position. The columns are never drawn over one another.
NowPlayingBar::Arrangement NowPlayingBar::fitted() const {
    if (width() >= rowWidth(true, true)) return Arrangement::oneRow;
    if (width() >= rowWidth(false, true)) return Arrangement::positionBesideCredit;
    if (width() >= positionUnderTransportWidth()) return Arrangement::positionUnderTransport;
    return width() >= rowWidth(false, false) ? Arrangement::transportBesideSong : Arrangement::stacked;
}

void NowPlayingBar::arrange(Arrangement arrangement) {
    if (arrangement == arrangement_ && firstRow_->count() > 0) return;
    arrangement_ = arrangement;
    for (QWidget* column : {song_, transport_, position_}) {
        firstRow_->removeWidget(column);
        secondRow_->removeWidget(column);
        creditRow_->removeWidget(column);
        transportColumn_->removeWidget(column);
    }
    if (transportColumn_->parent() != nullptr) {
        firstRow_->removeItem(transportColumn_);
        transportColumn_->setParent(nullptr);
    }
    firstRow_->addWidget(song_, 1);
    if (arrangement == Arrangement::positionUnderTransport) {
        transportColumn_->addWidget(transport_, 0, Qt::AlignRight);
        transportColumn_->addWidget(position_, 0);
        firstRow_->addLayout(transportColumn_, 0);
        return;
    }
    (arrangement == Arrangement::stacked ? secondRow_ : firstRow_)->addWidget(transport_, 0);
    switch (arrangement) {
    case Arrangement::oneRow: firstRow_->addWidget(position_, 1); break;
    case Arrangement::positionUnderTransport:
    case Arrangement::positionBesideCredit: creditRow_->addWidget(position_, 1); break;
    case Arrangement::transportBesideSong:
    case Arrangement::stacked: secondRow_->addWidget(position_, 1); break;
    }
}

// Its ideal width holds its one row: at the width the narrower forms ask for it would take one of them.
QSize NowPlayingBar::sizeHint() const {
    QSize size = QWidget::sizeHint();
    size.setWidth(std::max(size.width(), rowWidth(true, true)));
    return size;
}

void NowPlayingBar::fitToText() {
    const double shown = scale();
    const int side = artworkSide();
    artworkArea_->setFixedSize(side, side);
    artwork_->setPointSize(side);
    spinner_->setGeometry(0, 0, side, side);
    for (QWidget* label : {static_cast<QWidget*>(elapsed_), static_cast<QWidget*>(duration_)}) {
        label->setMinimumWidth(timeWidth(*label, shown));
    }
    arrange(fitted());
}

void NowPlayingBar::resizeEvent(QResizeEvent* event) {
    arrange(fitted());
    QWidget::resizeEvent(event);
}

bool NowPlayingBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == artworkArea_ || watched == titleLabel_) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            openAlbum();
            return true;
        }
    }
    if (watched == artworkArea_) {
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // The mark shows only when focus came by keyboard, not by a click.
            showsArtworkFocus_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
            update();
        } else if (event->type() == QEvent::FocusOut) {
            showsArtworkFocus_ = false;
            update();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || AlbumArtworkButton::isPlainSpace(event)) {
                openAlbum();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NowPlayingBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A translucent panel in place of the platform's glass.
    const QRectF panel = QRectF(rect()).adjusted(24, 8, -24, 0);
    painter.setPen(QPen(QColor(255, 255, 255, 20), 1));
    painter.setBrush(QColor(28, 29, 32, 224));
    painter.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 24, 24);
    if (showsArtworkFocus_) {
        const QRect area(artworkArea_->mapTo(this, QPoint(0, 0)), artworkArea_->size());
        painter.setPen(Qt::NoPen);
        painter.setBrush(SessionTheme::paletteOf(this).color());
        painter.drawRoundedRect(QRectF(area.left() - 6 - 1, area.center().y() - 8, 2, 16), 1, 1);
    }
}

}  // namespace lorvane
