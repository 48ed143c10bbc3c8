// The artist picker sheet over its debounced search.
#include "Lorvane/screens/DiscoveryArtistPicker.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Lorvane/pages/PageColumn.h"
#include "Lorvane/pages/PageLoadIndicator.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/screens/DiscoverySheetFrame.h"
#include "Lorvane/screens/DiscoveryTexts.h"
#include "Lorvane/tracks/ArtworkView.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/views/SessionStyles.h"
#include "LorvaneCore/model/PinList.h"
#include "TamselUI/ScreenRoom.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

DiscoveryArtistPicker::DiscoveryArtistPicker(DiscoveryParts& parts, ArtworkLoader* artwork, QWidget* parent)
    : QDialog(parent), parts_(parts), artwork_(artwork), search_(parts.searchArtists, parts.executor, parts.clock, this) {
    frameDiscoverySheet(*this, discoveryString(DiscoveryTextKey::chooseArtists), width);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(24);
    // As tall as its content: the spinner and the failure line come and go without spreading it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(PageText::label(discoveryString(DiscoveryTextKey::chooseArtists), tamsel::TextStyle::largeTitle,
                                      QFont::DemiBold, SessionColors::brightText, this));
    layout->addWidget(PageText::label(discoveryString(DiscoveryTextKey::pinArtistsHint), tamsel::TextStyle::body,
                                      QFont::Normal, SessionColors::mutedText, this, true));
    auto* field = new SessionField(12, this);
    field->setPlaceholderText(tr("Search"));
    field->setAccessibleName(tr("Search"));
    field_ = field;
    layout->addWidget(field);
    spinner_ = new PageLoadIndicator(PageClock{parts.clock, parts.executor}, this);
    layout->addWidget(spinner_, 0, Qt::AlignLeading);
    failure_ = PageText::label(discoveryString(DiscoveryTextKey::loadFailed), tamsel::TextStyle::body, QFont::Normal,
                               SessionColors::brightText, this, true);
    layout->addWidget(failure_);
    results_ = PageColumn::downwards(this);
    // The list sets the sheet's width: the layout's fixed size follows its content, which would
    // otherwise make the sheet as narrow as its widest text.
    results_->setFixedSize(width - 2 * margin, listHeight);
    layout->addWidget(results_);
    auto* doneRow = new QHBoxLayout;
    doneRow->addStretch(1);
    done_ = new SessionButton(discoveryString(DiscoveryTextKey::doneButton), SessionButton::Style::action, {}, this);
    connect(done_, &QAbstractButton::clicked, this, &QDialog::accept);
    doneRow->addWidget(done_);
    layout->addLayout(doneRow);
    // The fixed size follows the content's widest wish, and a wrapping text at a larger type size
    // wishes for more than the frame: no piece may ask for more than the column.
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget* piece = layout->itemAt(i)->widget()) piece->setMaximumWidth(width - 2 * margin);
    }

    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) { search_.setQuery(text.toStdString()); });
    connect(&search_, &DiscoveryArtistSearch::changed, this, &DiscoveryArtistPicker::refresh);
    connect(&parts_.userData, &UserData::snapshotChanged, this, &DiscoveryArtistPicker::refreshPins);
    refresh();
    fitToScreen();
}

SessionButton* DiscoveryArtistPicker::pinButton(int index) const {
    return index >= 0 && std::size_t(index) < rows_.size() ? rows_[std::size_t(index)].second : nullptr;
}

bool DiscoveryArtistPicker::event(QEvent* event) {
    // Measured again whenever its pieces change (the spinner and the failure line come and go, the
    // text grows) and where it opens, before the layout sets the sheet's size.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) fitToScreen();
    return QDialog::event(event);
}

void DiscoveryArtistPicker::fitToScreen() {
    const int others = layout()->totalSizeHint().height() - results_->minimumHeight();
    const QRect room = tamsel::ScreenRoom::of(*this);
    const int list =
        room.isValid() ? tamsel::ScreenRoom::givingWay(listHeight, leastListHeight, others, room.height()) : listHeight;
    if (list != results_->minimumHeight()) results_->setFixedHeight(list);
}

void DiscoveryArtistPicker::keyPressEvent(QKeyEvent* event) {
    // Return is "Done"; Escape closes the picker the same way.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        done_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DiscoveryArtistPicker::refresh() {
    spinner_->setVisible(search_.isLoading());
    failure_->setVisible(search_.failed());
    rows_.clear();
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    for (const MusicResource& artist : search_.artists()) {
        auto* row = new QWidget(list);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(16);
        auto* art = new ArtworkView(artwork_, 40, {.circular = true}, row);
        art->setArtwork(artist.artworkURL, QString::fromStdString(artist.title));
        rowLayout->addWidget(art);
        rowLayout->addWidget(PageText::label(QString::fromStdString(artist.title), tamsel::TextStyle::title3,
                                             QFont::Normal, SessionColors::brightText, row),
                             1);
        auto* pin = new SessionButton({}, SessionButton::Style::action, {}, row);
        connect(pin, &QAbstractButton::clicked, this, [this, artist] { parts_.collections.togglePin(artist); });
        rowLayout->addWidget(pin);
        column->addWidget(row);
        rows_.emplace_back(artist, pin);
    }
    column->addStretch(1);
    results_->setWidget(list);
    list->setAutoFillBackground(false);
    // The rows are made after "Done": Tab goes from the field through them, then to "Done".
    QWidget* before = field_;
    for (const auto& [artist, pin] : rows_) {
        QWidget::setTabOrder(before, pin);
        before = pin;
    }
    QWidget::setTabOrder(before, done_);
    refreshPins();
}

void DiscoveryArtistPicker::refreshPins() {
    const auto& pins = parts_.userData.snapshot().pins;
    for (const auto& [artist, button] : rows_) {
        const QString title = PinList::isPinned(artist.id, pins) ? tr("Unpin") : tr("Pin");
        button->setText(title);
        button->setAccessibleName(title + QStringLiteral(": ") + QString::fromStdString(artist.title));
    }
}

}  // namespace lorvane
