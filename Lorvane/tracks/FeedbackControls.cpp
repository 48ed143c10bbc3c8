// The feedback buttons' states and actions.
#include "Lorvane/tracks/FeedbackControls.h"

#include <QEvent>
#include <QHBoxLayout>

#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionTheme.h"

namespace lorvane {

// Builds a row of three buttons and keeps them in step with one song's stored preference. A click
// only passes the song to the models; the buttons change when refresh() reads the preference back,
// which happens on a new song, on a palette or parent change, or when the owner calls it. The
// state computed there is kept, because the rest button's next click depends on what was drawn.
FeedbackControls::FeedbackControls(TrackRowModels& models, FeedbackState::Variant variant, QWidget* parent)
    : QWidget(parent), models_(models) {
    const QSizeF area = FeedbackState::buttonSize(variant);
    const double symbol = variant == FeedbackState::Variant::regular ? 16 : 14;
    like_ = new IconButton(QStringLiteral("hand.thumbsup"), area, symbol, this);
    rest_ = new IconButton(QStringLiteral("moon"), area, symbol, this);
    dislike_ = new IconButton(QStringLiteral("hand.thumbsdown"), area, symbol, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(FeedbackState::spacing(variant)));
    for (IconButton* button : {like_, rest_, dislike_}) layout->addWidget(button);
    // Qt shows tooltip text that looks like markup as rich text; escaping keeps it literal.
    setToolTip(FeedbackState::groupHelp().toHtmlEscaped());
    // The song is looked up at click time, so one connection serves whichever song is set, and a
    // click without a song does nothing.
    connect(like_, &QAbstractButton::clicked, this, [this] { if (track_) models_.toggleLike(*track_); });
    connect(dislike_, &QAbstractButton::clicked, this, [this] { if (track_) models_.toggleDislike(*track_); });
    connect(rest_, &QAbstractButton::clicked, this, [this] {
        if (!track_) return;
        // The click does what the button showed: end the rest it drew, or start a new one.
        if (state_.restEndsRest()) {
            models_.endRest(*track_);
        } else {
            models_.rest(*track_);
        }
    });
    refresh();
}

// An empty track still refreshes: the buttons then show the state of a song without a preference,
// under an empty title.
void FeedbackControls::setTrack(const std::optional<Track>& track) {
    track_ = track;
    refresh();
}

void FeedbackControls::refresh() {
    // The local optional owns the preference that the pointer passed to FeedbackState::of refers
    // to, so it must live until that call returns.
    const auto preference = track_ ? models_.preference(*track_) : std::nullopt;
    const QString title = track_ ? QString::fromStdString(track_->title) : QString();
    state_ = FeedbackState::of(preference ? &*preference : nullptr, title, models_.now());
    const QColor accent = SessionTheme::paletteOf(this).color();
    // The pairs point into state_, so it has to be assigned before this loop reads it.
    const std::pair<IconButton*, const FeedbackButtonState*> buttons[] = {
        {like_, &state_.like}, {rest_, &state_.rest}, {dislike_, &state_.dislike}};
    for (auto [button, shown] : buttons) {
        button->setSymbol(shown->symbol);
        button->setColor(shown->active ? accent : QColor(SessionColors::inactiveIconGrey));
        button->setToolTip(shown->help.toHtmlEscaped());
        button->setAccessibleName(shown->accessibleLabel);
        // Qt ignores setChecked on a button that isn't checkable, so this comes first.
        button->setCheckable(true);
        button->setChecked(shown->active);
    }
}

bool FeedbackControls::event(QEvent* event) {
    // A new window background recolours the active buttons at once.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) refresh();
    return QWidget::event(event);
}

}  // namespace lorvane
