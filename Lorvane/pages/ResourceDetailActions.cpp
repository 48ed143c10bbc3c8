// The four action buttons.
#include "Lorvane/pages/ResourceDetailActions.h"

#include "Lorvane/pages/FirstFitLayout.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"

namespace lorvane {

// Builds four buttons in a row or column, passes their clicks on as this widget's own signals, and
// redraws them from two stored inputs: the state given to apply and the density given to
// setDensity. Both calls end in applyLabels, which reads the two members, so they may come in
// either order or alone. Play gets its caption once, here, and keeps it at every density.
ResourceDetailActions::ResourceDetailActions(QWidget* parent) : QWidget(parent) {
    // One row while it fits; in a header too narrow for the row, one button under another.
    auto* layout = new FirstFitLayout({.across = 16, .down = 16}, this);
    auto button = [this, layout](const QString& title, const char* symbol, SessionStyles::Emphasis emphasis) {
        auto* made = new SessionButton(title, SessionButton::Style::action,
                                       {.emphasis = emphasis, .symbol = QString::fromLatin1(symbol)}, this);
        layout->addWidget(made);
        return made;
    };
    play_ = button(lorvane::tr("Play"), "play.fill", SessionStyles::Emphasis::primary);
    shuffle_ = button(lorvane::tr("Shuffle"), "shuffle", SessionStyles::Emphasis::secondary);
    station_ = button(lorvane::tr("Station"), "dot.radiowaves.left.and.right", SessionStyles::Emphasis::secondary);
    pin_ = button(lorvane::tr("Pin"), "pin", SessionStyles::Emphasis::secondary);
    connect(play_, &QAbstractButton::clicked, this, &ResourceDetailActions::playRequested);
    connect(shuffle_, &QAbstractButton::clicked, this, &ResourceDetailActions::shuffleRequested);
    connect(station_, &QAbstractButton::clicked, this, &ResourceDetailActions::stationRequested);
    connect(pin_, &QAbstractButton::clicked, this, &ResourceDetailActions::pinRequested);
    // The buttons agree with state() from the start, before an owner has called apply.
    apply(state_);
}

void ResourceDetailActions::apply(const DetailActionsState& state) {
    state_ = state;
    play_->setVisible(state.play.shown);
    play_->setEnabled(state.play.enabled);
    shuffle_->setVisible(state.shuffle.shown);
    shuffle_->setEnabled(state.shuffle.enabled);
    station_->setVisible(state.station.shown);
    station_->setEnabled(state.station.enabled);
    pin_->setVisible(state.pin.shown);
    pin_->setEnabled(state.pin.enabled);
    pin_->setSymbol(state.pinSymbol.isEmpty() ? QStringLiteral("pin") : state.pinSymbol);
    applyLabels();
}

void ResourceDetailActions::setDensity(std::optional<CollectionBarDensity> density) {
    // The density starts as nullopt and the constructor has already labelled for it, so a first
    // call with nullopt does nothing.
    if (density == density_) return;
    density_ = density;
    applyLabels();
}

void ResourceDetailActions::applyLabels() {
    const bool titles = CollectionBarDensities::labelShowsTitle(density_);
    const QString pinTitle = state_.pinTitle.isEmpty() ? lorvane::tr("Pin") : state_.pinTitle;
    const struct {
        SessionButton* button;
        QString title;
    } secondary[] = {{shuffle_, lorvane::tr("Shuffle")}, {station_, lorvane::tr("Station")}, {pin_, pinTitle}};
    for (const auto& item : secondary) {
        item.button->setText(titles ? item.title : QString());
        // The name and tooltip keep the full title even when the text is emptied, so a button
        // showing just its icon can still be read out and explained.
        item.button->setAccessibleName(item.title);
        item.button->setToolTip(item.title);
        // The button's width follows its text, so the layout has to weigh row against column
        // again.
        item.button->updateGeometry();
    }
    updateGeometry();
}

}  // namespace lorvane
