// The playlist name sheet's layout, live check and submit.
#include "Lorvane/pages/PlaylistNameSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/views/SessionStyles.h"
#include "LorvaneCore/model/PlaylistName.h"
#include "TamselUI/Labels.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {
PlaylistNameSheet::Validity PlaylistNameSheet::validity(const QString& name) {
    if (name.isEmpty()) return Validity::empty;
    return PlaylistName::validated(name.toStdString()) ? Validity::valid : Validity::invalid;
}

PlaylistNameSheet::PlaylistNameSheet(Action action, const QString& name, std::function<bool(const std::string&)> save,
                                     QWidget* parent)
    : SessionSheet(parent), action_(action), save_(std::move(save)) {
    setWindowTitle(action == Action::create ? lorvane::tr("New playlist") : lorvane::tr("Rename playlist"));
    const QFont body = tamsel::textStyleFont(tamsel::TextStyle::body);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);

    title_ = tamsel::makeLabel(windowTitle(), tamsel::textStyleFont(tamsel::TextStyle::title2, QFont::DemiBold), this);
    tamsel::setLabelColor(title_, SessionColors::opaque(SessionColors::brightText));
    title_->setWordWrap(true);
    column->addWidget(title_);
    field_ = new SessionField(12, this);
    field_->setPlaceholderText(lorvane::tr("Playlist name"));
    field_->setAccessibleName(lorvane::tr("Playlist name"));
    field_->setText(name);
    column->addWidget(field_);
    message_ = tamsel::makeLabel(lorvane::tr("Use a playlist name with 1 to 100 characters."), body, this);
    message_->setWordWrap(true);
    tamsel::setLabelColor(message_, SessionColors::opaque(SessionColors::mutedText));
    column->addWidget(message_);

    SessionButton::Options options;
    options.contentInset = 12;
    cancel_ = makeCancelButton(options);
    SessionButton::Options primary = options;
    primary.emphasis = SessionStyles::Emphasis::primary;
    primary_ = new SessionButton(action == Action::create ? lorvane::tr("Create") : lorvane::tr("Rename"), SessionButton::Style::action,
                                 primary, this);
    column->addLayout(buttonRow(cancel_, primary_));

    fitWidth();
    FontFollower::follow(this, [this] {
        fitWidth();
        adjustSize();
    });

    connect(primary_, &QAbstractButton::clicked, this, &PlaylistNameSheet::submit);
    connect(field_, &QLineEdit::returnPressed, this, &PlaylistNameSheet::submit);
    connect(field_, &QLineEdit::textChanged, this, &PlaylistNameSheet::refresh);
    refresh();
}

void PlaylistNameSheet::refresh() {
    const Validity state = validity(field_->text());
    const bool message = state == Validity::invalid;
    primary_->setEnabled(state == Validity::valid);
    if (message_->isVisibleTo(this) == message) return;
    // The message takes room only while it shows: the sheet's height follows its content.
    message_->setVisible(message);
    adjustSize();
}

// The sheet's width, and with larger text as wide as its buttons need side by side; the title and
// the message wrap within it.
void PlaylistNameSheet::fitWidth() {
    const QMargins margins = layout()->contentsMargins();
    const int buttons = cancel_->sizeHint().width() + 8 + primary_->sizeHint().width();
    const int shown = std::max(width, buttons + margins.left() + margins.right());
    message_->setFixedWidth(shown - margins.left() - margins.right());
    setFixedWidth(shown);
}

void PlaylistNameSheet::submit() {
    // An invalid or empty name saves nothing and leaves the text as typed.
    if (validity(field_->text()) != Validity::valid) return;
    // The save trims and stores; the sheet hands over the text exactly as typed.
    if (save_(field_->text().toStdString())) accept();
}

void PlaylistNameSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    field_->setFocus();
}

}  // namespace lorvane
