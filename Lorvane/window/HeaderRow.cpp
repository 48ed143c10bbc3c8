// The header row's buttons and their actions; the page loads they start are the navigation's.
#include "Lorvane/window/HeaderRow.h"

#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionSeparator.h"
#include "Lorvane/window/SessionWindowState.h"
#include "LorvaneAsync/Spawn.h"

#include "TamselUI/BrandFocusRing.h"

#include <QHBoxLayout>

namespace lorvane {

namespace {

// Builds the header's buttons and search field and ties each click to the navigation, the model or
// the settings action. Back, Forward and Home spawn their page loads on the executor, so a click
// returns without waiting for the page. History and model changes schedule coalesced_, which runs
// refresh() to enable or disable Back, Forward and Sync. Home and Settings are not touched there
// and stay enabled.
SessionSeparator* headerSeparator(QWidget* parent) {
    auto* separator = new SessionSeparator(true, 0.5, parent);
    separator->setFixedSize(1, 16);
    return separator;
}

}  // namespace

// The field takes the stretch of the row, so the buttons keep their size at both ends. The
// connections come after all the buttons exist, and refresh() runs last because it uses three of
// them.
HeaderRow::HeaderRow(CatalogSearchField::Parts parts, Actions actions, QWidget* dropdownHost, QWidget* parent)
    : QWidget(parent), parts_(parts), actions_(std::move(actions)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(SessionWindowState::inset, 0, SessionWindowState::inset, 0);
    layout->setSpacing(16);

    back_ = new SourceNavigationButton(tr("Back"), QStringLiteral("chevron.left"), 32, this);
    forward_ = new SourceNavigationButton(tr("Forward"), QStringLiteral("chevron.right"), 32, this);
    home_ = new SourceNavigationButton(tr("Home"), QStringLiteral("house"), 32, this);
    searchField_ = new CatalogSearchField(parts, dropdownHost, this);
    sync_ = new SourceNavigationButton(tr("Sync library"), QStringLiteral("arrow.triangle.2.circlepath"), 28, this);
    settings_ = new SourceNavigationButton(tr("Settings"), QStringLiteral("gearshape"), 28, this);
    layout->addWidget(back_);
    layout->addWidget(forward_);
    layout->addWidget(headerSeparator(this));
    layout->addWidget(home_);
    layout->addWidget(headerSeparator(this));
    layout->addWidget(searchField_, 1);
    layout->addSpacing(8);
    layout->addWidget(sync_);
    layout->addWidget(settings_);
    for (QWidget* button : {static_cast<QWidget*>(back_), static_cast<QWidget*>(forward_),
                            static_cast<QWidget*>(home_), static_cast<QWidget*>(sync_),
                            static_cast<QWidget*>(settings_)}) {
        new tamsel::BrandFocusRing(button, tamsel::RingShape::capsule);
    }

    // The click handlers for the history and Home capture these two objects rather than the row,
    // so a spawned load does not reach back into this widget.
    Navigation& navigation = parts_.navigation;
    async::Executor& executor = parts_.executor;
    connect(back_, &QAbstractButton::clicked, this, [&navigation, &executor] {
        async::spawn(executor, [&navigation]() -> async::Task<void> { co_await navigation.goBack(); });
    });
    connect(forward_, &QAbstractButton::clicked, this, [&navigation, &executor] {
        async::spawn(executor, [&navigation]() -> async::Task<void> { co_await navigation.goForward(); });
    });
    connect(home_, &QAbstractButton::clicked, this, [&navigation, &executor] {
        // Runs first, while the page and search the user is leaving are still in place; the two
        // calls below change them.
        navigation.remember(true);
        navigation.leaveSearch();
        navigation.showBrowse(std::nullopt, BrowseCategory::all);
        // The switch to the browse page has already happened within the click; only the load is
        // left to the task.
        async::spawn(executor, [&navigation]() -> async::Task<void> { co_await navigation.loadHome(); });
    });
    connect(sync_, &QAbstractButton::clicked, this, [this] {
        // Without a library import there is nothing to sync, so the button opens the settings on
        // the Apple Music pane instead.
        if (parts_.model.importsLibrary()) {
            parts_.model.syncLibrary();
        } else {
            actions_.openSettings(true);
        }
    });
    connect(settings_, &QAbstractButton::clicked, this, [this] { actions_.openSettings(false); });
    connect(&navigation, &Navigation::historyChanged, this, [this] { coalesced_.schedule(); });
    connect(&parts_.model, &SessionWindowModel::changed, this, [this] { coalesced_.schedule(); });
    refresh();
}

void HeaderRow::refresh() {
    coalesced_.done();
    state_ = HeaderState::of(parts_.navigation.history());
    // A history button that holds the keys and can no longer be pressed (Forward at the history's
    // end) hands them to the other one, not on along the row to "Home".
    // The button that takes them is enabled first: a disabled one takes no keys.
    const QWidget* held = window()->focusWidget();
    if (state_.backEnabled) back_->setEnabled(true);
    if (state_.forwardEnabled) forward_->setEnabled(true);
    // After the last step forward, Back is already enabled above, takes the focus here, and only
    // then is Forward disabled below. If neither can be pressed, no hand-over takes place.
    if (held == forward_ && !state_.forwardEnabled && state_.backEnabled) back_->setFocus(Qt::OtherFocusReason);
    if (held == back_ && !state_.backEnabled && state_.forwardEnabled) forward_->setFocus(Qt::OtherFocusReason);
    back_->setEnabled(state_.backEnabled);
    forward_->setEnabled(state_.forwardEnabled);
    // Stays disabled while a sync runs, so a second click cannot ask for another; the model's
    // changed signal brings the row back here.
    sync_->setEnabled(parts_.model.isAuthorized() && !parts_.model.isSyncing());
}

}  // namespace lorvane
