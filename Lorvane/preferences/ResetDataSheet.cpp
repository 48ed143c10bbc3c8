// The reset sheet; every way it closes clears the typed text, so a new one starts empty.
#include "Lorvane/preferences/ResetDataSheet.h"

#include "Lorvane/preferences/StoragePaneState.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/views/SessionStyles.h"
#include "TamselUI/Labels.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/TextStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace lorvane {

// Builds the sheet that asks for a typed confirmation and keeps its delete button in step with the
// text and with the host's running work. Each edit of the field, and each call from the owner,
// goes through refresh(), which alone decides whether the button is enabled. A click checks again,
// runs the reset action with the typed text and accepts only if it returned true; every close then
// passes through done(), which empties the field.
ResetDataSheet::ResetDataSheet(Actions actions, QWidget* parent) : SessionSheet(parent), actions_(std::move(actions)) {
    setFixedWidth(520);
    // A reader opening the sheet hears what it asks, and what the field wants.
    setWindowTitle(tr("Delete your Lorvane data?"));
    const QFont body = tamsel::textStyleFont(tamsel::TextStyle::body);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    // The layout fixes the sheet at its size hint, so its height follows the wrapped message and
    // the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new tamsel::SymbolView(QStringLiteral("exclamationmark.triangle"),
                                              tamsel::textStyleFont(tamsel::TextStyle::title2), SessionColors::opaque(SessionColors::brightText), this));
    auto* title = tamsel::makeLabel(tr("Delete your Lorvane data?"),
                                    tamsel::textStyleFont(tamsel::TextStyle::title2, QFont::DemiBold), this);
    tamsel::setLabelColor(title, SessionColors::opaque(SessionColors::brightText));
    heading->addWidget(title, 1);
    column->addLayout(heading);
    auto* message = tamsel::makeLabel(resetSheetMessage(actions_.syncs), body, this);
    // The sheet is 520 wide with a margin of 32 on each side, which leaves 520 - 64 = 456 for the
    // text.
    message->setFixedWidth(520 - 64);
    tamsel::setLabelColor(message, SessionColors::opaque(SessionColors::brightText));
    column->addWidget(message);
    auto* prompt = tamsel::makeLabel(tr("Type RESET to confirm."), body, this);
    tamsel::setLabelColor(prompt, SessionColors::opaque(SessionColors::mutedText));
    column->addWidget(prompt);
    field_ = new SessionField(12, this);
    field_->setPlaceholderText(QStringLiteral("RESET"));
    field_->setAccessibleName(tr("Type RESET to confirm."));
    column->addWidget(field_);

    SessionButton::Options options;
    options.font = body;
    options.minHeight = 0;
    options.contentInset = 12;
    cancel_ = makeCancelButton(options);
    SessionButton::Options destructive = options;
    destructive.destructive = true;
    delete_ = new SessionButton(tr("Delete Lorvane data"), SessionButton::Style::action, destructive, this);
    column->addLayout(buttonRow(cancel_, delete_));

    connect(delete_, &QAbstractButton::clicked, this, [this] {
        // Syncing or maintenance may have begun since the last refresh, so the condition is read
        // again at the click. If the reset returns false, the sheet stays open with the text still
        // in the field.
        refresh();
        if (!delete_->isEnabled()) return;
        if (actions_.resetAllData(field_->text().toStdString())) accept();
    });
    connect(field_, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Return in the field does nothing of its own.
    connect(field_, &QLineEdit::returnPressed, this, [] {});
    refresh();
}

void ResetDataSheet::refresh() {
    delete_->setEnabled(canResetAllData(field_->text(), actions_.isMaintainingData(), actions_.isSyncing()));
}

void ResetDataSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The sheet is reused, so without this it could open with the focus on the button pressed last
    // time.
    field_->setFocus();
}

void ResetDataSheet::done(int result) {
    // Clearing the field also runs refresh() through textChanged, so the button already matches
    // the empty field when finished is emitted.
    field_->clear();
    QDialog::done(result);
}

}  // namespace lorvane
