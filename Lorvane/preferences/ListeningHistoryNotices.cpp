// The listening-history notices follow the stored setting and the dismissed flag.
#include "Lorvane/preferences/ListeningHistoryNotices.h"
#include "Lorvane/views/SessionStyles.h"

#include "Lorvane/preferences/ListeningHistoryTexts.h"
#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/views/CappedBoxLayout.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "TamselUI/Labels.h"
#include "TamselUI/TextStyle.h"

#include <QPainter>
#include <QVBoxLayout>

namespace lorvane {
namespace {

// Builds the listening-history introduction and the two widgets that wrap it, a painted card and a
// note that can hide itself. The introduction rewrites its texts when the settings change, while
// the note follows the dismissed flag in the settings envelope. A click on "Got it" only tells the
// host; the card does not hide itself. The parts hold references, so the user data and the host
// must outlive these widgets.
SessionButton* secondaryButton(const QString& title, QWidget* parent) {
    SessionButton::Options options;
    options.emphasis = SessionStyles::Emphasis::secondary;
    options.contentInset = 12;
    return new SessionButton(title, SessionButton::Style::action, options, parent);
}

}  // namespace

ListeningHistoryIntroduction::ListeningHistoryIntroduction(ListeningHistoryNoticeParts parts, QWidget* parent)
    : QWidget(parent), parts_(std::move(parts)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    title_ = tamsel::makeLabel(QString(), tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Medium), this);
    tamsel::setLabelColor(title_, QColor(SessionColors::brightText));
    column->addWidget(title_);
    message_ = tamsel::makeLabel(QString(), tamsel::textStyleFont(tamsel::TextStyle::body), this);
    tamsel::setLabelColor(message_, QColor(SessionColors::mutedText));
    column->addWidget(message_);
    change_ = secondaryButton(tr("Change listening history setting"), this);
    connect(change_, &QAbstractButton::clicked, this, [this] {
        // The callback may be empty, and then a click does nothing.
        if (parts_.openPreferences) parts_.openPreferences(PreferencesPaneID::music);
    });
    column->addWidget(change_, 0, Qt::AlignLeft);
    connect(&parts_.userData, &UserData::settingsChanged, this, &ListeningHistoryIntroduction::refresh);
    // The labels were made empty; this first call fills them, so their wording comes from one
    // place.
    refresh();
}

void ListeningHistoryIntroduction::refresh() {
    const ListeningHistoryTexts texts =
        ListeningHistoryTexts::forSetting(parts_.userData.settings().contributesToListeningHistory);
    title_->setText(texts.title);
    message_->setText(texts.message);
}

ListeningHistoryNotice::ListeningHistoryNotice(ListeningHistoryNoticeParts parts, QWidget* parent) : QWidget(parent) {
    setMaximumWidth(maximumWidth);
    setAccessibleName(tr("Listening history"));
    auto* column = new CappedBoxLayout(QBoxLayout::TopToBottom, this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    introduction_ = new ListeningHistoryIntroduction(parts, this);
    column->addWidget(introduction_);
    gotIt_ = secondaryButton(tr("Got it"), this);
    // The click comes long after the parts parameter is gone, so the lambda keeps the address of
    // the host itself, not a reference to the parameter.
    PreferencesHost* host = &parts.host;
    connect(gotIt_, &QAbstractButton::clicked, this, [host] { host->dismissListeningHistoryNotice(); });
    column->addWidget(gotIt_, 0, Qt::AlignLeft);
}

void ListeningHistoryNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the fill gets no outline; the corners outside the 16-pixel rounding stay
    // unpainted by the card.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(19, 19, 22));
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}

InvitationHistoryNote::InvitationHistoryNote(ListeningHistoryNoticeParts parts, QWidget* parent)
    : QWidget(parent), parts_(parts) {
    auto* column = new QVBoxLayout(this);
    // The bottom gap belongs to the note, so it disappears from the parent's layout together with
    // the hidden note.
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    introduction_ = new ListeningHistoryIntroduction(parts, this);
    column->addWidget(introduction_);
    connect(&parts_.userData, &UserData::settingsEnvelopeChanged, this, &InvitationHistoryNote::refresh);
    refresh();
}

void InvitationHistoryNote::refresh() {
    // Showing is left to the parent, so a note built before it is placed never becomes a window.
    if (parts_.userData.settingsEnvelope().listeningHistoryNoticeDismissed) {
        // An explicit hide also keeps the note hidden when its parent is shown later.
        hide();
    } else if (isHidden() && parentWidget() != nullptr) {
        // Tests isHidden and not isVisible: a note under a parent that is not yet on screen is
        // invisible without being hidden, and needs no second show. If the flag is cleared again,
        // this brings the note back.
        show();
    }
}

}  // namespace lorvane
