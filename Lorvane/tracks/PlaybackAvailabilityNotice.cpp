// The availability notice's text, button and card.
#include "Lorvane/tracks/PlaybackAvailabilityNotice.h"

#include <QHBoxLayout>
#include <QPainter>

#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

// Shows a sentence for the current access state beside a retry button, on a painted rounded card.
// The state is pulled through a callback whenever refresh runs, so the text and the button change
// only on that call. A click merely starts the other callback, and the new state appears at the
// next refresh.
QString PlaybackAvailabilityNotice::text(MusicAccessState state) {
    // The core's sentences are the notice's texts and their localization keys.
    const auto sentence = state.message();
    return tr(std::string(sentence).c_str());
}

PlaybackAvailabilityNotice::PlaybackAvailabilityNotice(Parts parts, QWidget* parent)
    : QWidget(parent), parts_(std::move(parts)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setFont(tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal));
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, QColor(0xF4F4F5));
    label_->setPalette(palette);
    button_ = new SessionButton(tr("Try again"), SessionButton::Style::action,
                                {.emphasis = SessionStyles::Emphasis::secondary, .contentInset = 12});
    layout->addWidget(label_, 1, Qt::AlignVCenter);
    layout->addWidget(button_, 0, Qt::AlignTop);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        if (parts_.refreshAccess) parts_.refreshAccess();
    });
    // Comes last because refresh writes to both the label and the button, which must exist by
    // then.
    refresh();
}

void PlaybackAvailabilityNotice::refresh() {
    // With no callback set the state counts as checking, which leaves the button disabled.
    const MusicAccessState state = parts_.musicAccess ? parts_.musicAccess() : MusicAccessState::checking;
    label_->setText(text(state));
    button_->setEnabled(state != MusicAccessState::checking);
}

void PlaybackAvailabilityNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x303238), 1));
    painter.setBrush(QColor(0x131316));
    // The one-pixel pen is centred on the path, so half a pixel of inset keeps the border inside
    // the widget: at 100 wide it runs from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace lorvane
