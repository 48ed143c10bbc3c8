// The discovery block: its state, its main area and the sheets it presents.
#include "Lorvane/screens/DiscoveryHomeSection.h"

#include "Lorvane/views/KeyRegion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "Lorvane/pages/ActionBesideTitle.h"
#include "Lorvane/pages/PageColumn.h"
#include "Lorvane/pages/PageLoadIndicator.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/pages/ResourceCard.h"
#include "Lorvane/pages/TabOrder.h"
#include "Lorvane/screens/DiscoverySuggestionRows.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionStyles.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

// Builds the block's widgets once and from then on updates them in place. Controller signals
// schedule an update through coalesced_; refresh turns the controller's data into one
// DiscoveryHomeState, and the fill methods show, hide and fill the parts from it. Clicks on the
// chips and on the buttons that open a dialog only change the controller, whose signals bring the
// result back here. As its last step refresh opens the dialog the controller's flags ask for, and
// the dialog's end clears its flag again.
constexpr int titleActionSpacing = 16;

SessionButton* actionButton(DiscoveryTextKey key, QWidget* parent, QString symbol = {}) {
    return new SessionButton(discoveryString(key), SessionButton::Style::action, {.symbol = std::move(symbol)}, parent);
}

// A name on a button reads as written: "&" takes no accelerator.
QString buttonText(const std::string& name) {
    return QString::fromStdString(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

// Reduces the controller to plain flags and counts for DiscoveryHomeState. hasSuggestions looks at
// the whole list and the counts at the visible ones, so the state can tell an empty list from one
// with nothing visible under the current selection.
DiscoveryHomeState::Inputs DiscoveryHomeSection::inputsOf(const DiscoveryController& discoveries, bool allowed) {
    DiscoveryHomeState::Inputs in{.allowed = allowed,
                                  .phase = DiscoveryHomeState::Phase(int(discoveries.phase())),
                                  .hasSuggestions = !discoveries.suggestions().empty(),
                                  .hasRoots = !discoveries.roots().empty()};
    const auto visible = discoveries.visibleSuggestions();
    in.visibleSuggestions = visible.size();
    // With three albums and two playlists visible the counts are 5, 3 and 2. Another kind would
    // count only in the total.
    for (const DiscoverySuggestion& suggestion : visible) {
        if (suggestion.candidate.kind == DiscoveryCandidate::Kind::album) ++in.visibleAlbums;
        if (suggestion.candidate.kind == DiscoveryCandidate::Kind::playlist) ++in.visiblePlaylists;
    }
    return in;
}

DiscoveryHomeSection::DiscoveryHomeSection(Parts parts, QWidget* parent) : QWidget(parent), parts_(parts) {
    column_ = PageColumn::on(this, 24);
    column_->setAlignment(Qt::AlignTop);

    auto* header = new QWidget(this);
    QVBoxLayout* headerColumn = PageColumn::on(header, 8);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(titleActionSpacing);
    QLabel* title = PageText::label(discoveryString(DiscoveryTextKey::universeHeadline), tamsel::TextStyle::title2,
                                    QFont::DemiBold, SessionColors::brightText, header, true);
    // A label is announced as plain text, so its description tells a reader that it is a heading.
    title->setAccessibleDescription(QStringLiteral("heading"));
    titleRow->addWidget(title, 0, Qt::AlignBottom);
    titleRow->addStretch(1);
    universe_ = actionButton(DiscoveryTextKey::yourUniverse, header, QStringLiteral("slider.horizontal.3"));
    connect(universe_, &QAbstractButton::clicked, this,
            [this] { parts_.discovery.discoveries.setShowsUniverse(true); });
    titleRow->addWidget(universe_, 0, Qt::AlignBottom);
    headerColumn->addLayout(titleRow);
    // Gets the same spacing as the row, so both follow the one constant.
    new ActionBesideTitle(header, titleRow, title, universe_, titleActionSpacing);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    spinner_ = new PageLoadIndicator(PageClock{parts_.discovery.clock, parts_.discovery.executor}, header);
    spinner_->setFixedSize(16, 16);
    // The spinner stays unnamed, since the status text beside it says in words what goes on.
    spinner_->setAccessibleName({});
    statusRow->addWidget(spinner_, 0, Qt::AlignTop);
    status_ = PageText::status({}, header);
    statusRow->addWidget(status_, 1, Qt::AlignTop);
    headerColumn->addLayout(statusRow);
    column_->addWidget(header);

    main_ = new QWidget(this);
    // The keys wait here while a reload hides the block that held them, and go back to the same
    // chip or card (or the nearest) once it shows: a reader hears the block's title, not a
    // nameless frame, and the page stays put.
    main_->setAccessibleName(discoveryString(DiscoveryTextKey::universeHeadline));
    KeyRegion::mark(*main_);
    // The column has to exist before buildMain, which adds its widgets to main_'s layout.
    PageColumn::on(main_, 24);
    buildMain();
    column_->addWidget(main_);
    column_->addWidget(PageText::label(discoveryString(DiscoveryTextKey::selectedByFooter), tamsel::TextStyle::callout,
                                       QFont::Normal, SessionColors::mutedText, this, true));

    DiscoveryController& discoveries = parts_.discovery.discoveries;
    // Scheduled instead of run inside the signal, so a burst of changes can end in one refresh,
    // and a chip is not deleted while its own click is still being handled.
    auto schedule = [this] { coalesced_.schedule(); };
    // The braced list has one element type, so each signal in it must have the same signature. One
    // with other parameters needs its own connect.
    for (auto signal : {&DiscoveryController::phaseChanged, &DiscoveryController::rootsChanged,
                        &DiscoveryController::suggestionsChanged, &DiscoveryController::resourcesChanged,
                        &DiscoveryController::artistsChanged, &DiscoveryController::selectedRootChanged,
                        &DiscoveryController::showsUniverseChanged, &DiscoveryController::showsArtistPickerChanged}) {
        connect(&discoveries, signal, this, schedule);
    }
    // The signals report only later changes; what the controller already holds is applied here.
    refresh();
}

// Both dialogs have the window as their parent, not this section, and would outlive it. The
// pointers are null when no dialog is open, and deleting null does nothing.
DiscoveryHomeSection::~DiscoveryHomeSection() {
    delete sheet_.data();
    delete picker_.data();
}

// The state is worked out first and everything after it reads that one result. A block that is not
// shown stops early: its parts keep their old content, and no dialog opens, even if the
// controller's flag is set.
void DiscoveryHomeSection::refresh() {
    DiscoveryController& discoveries = parts_.discovery.discoveries;
    state_ = DiscoveryHomeState::of(inputsOf(discoveries, parts_.discovery.isAllowed()));
    setVisible(state_.shown);
    if (!state_.shown) return;
    spinner_->setVisible(state_.spinner);
    status_->setText(discoveryString(state_.status));
    fillMain();
    // A reload that hides the rows would shrink the block and make the page jump. If the block
    // last settled at 620, it keeps at least 620 while the state asks for that; afterwards, or
    // before any height was recorded, the minimum falls back to 0.
    setMinimumHeight(state_.keepsHeight && settledHeight_ ? *settledHeight_ : 0);
    present();
}

void DiscoveryHomeSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Heights measured during a load are not the settled one.
    if (parts_.discovery.discoveries.phase() != DiscoveryController::Phase::loading) settledHeight_ = height();
}

QWidget* DiscoveryHomeSection::failureNotice(QWidget* parent) {
    auto* notice = new QWidget(parent);
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Made empty; fillMain puts in the text of the current notice before the row is used.
    failureText_ = PageText::label({}, tamsel::TextStyle::body, QFont::Normal, SessionColors::brightText, notice, true);
    row->addWidget(failureText_, 0, Qt::AlignVCenter);
    SessionButton* retry = actionButton(DiscoveryTextKey::tryAgain, notice);
    connect(retry, &QAbstractButton::clicked, this, [this] { parts_.discovery.refreshDiscoveries(); });
    row->addWidget(retry, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return notice;
}

QWidget* DiscoveryHomeSection::emptyState(QWidget* parent) {
    auto* box = new QWidget(parent);
    QVBoxLayout* layout = PageColumn::on(box, 16);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->addWidget(PageText::label(discoveryString(DiscoveryTextKey::startWithArtists), tamsel::TextStyle::title3,
                                      QFont::Medium, SessionColors::brightText, box, true));
    layout->addWidget(PageText::label(discoveryString(DiscoveryTextKey::startWithArtistsMessage),
                                      tamsel::TextStyle::body, QFont::Normal, SessionColors::brightText, box, true));
    SessionButton* choose = actionButton(DiscoveryTextKey::chooseArtists, box);
    // Only raises the controller's flag. The picker itself is opened by present, in the refresh
    // that follows the change.
    connect(choose, &QAbstractButton::clicked, this, [this] { parts_.discovery.discoveries.setShowsArtistPicker(true); });
    layout->addWidget(choose, 0, Qt::AlignLeading);
    return box;
}

// Two widgets come out of this: chipStrip_ holds the buttons, and the scroll area around it is
// returned and kept as chips_. Chips are added to the first, while showing and hiding the row goes
// through the second.
QWidget* DiscoveryHomeSection::chipRow(QWidget* parent) {
    chipStrip_ = new QWidget;
    auto* row = new QHBoxLayout(chipStrip_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QScrollArea* area = PageColumn::sideways(chipStrip_, parent);
    area->setAccessibleName(discoveryString(DiscoveryTextKey::yourUniverse));
    return area;
}

void DiscoveryHomeSection::buildMain() {
    QLayout* layout = main_->layout();
    // Top to bottom in the order they show: a notice stands above the chips and the rows.
    placeholder_ = new QWidget(main_);
    placeholder_->setFixedHeight(16);
    layout->addWidget(placeholder_);
    failure_ = failureNotice(main_);
    layout->addWidget(failure_);
    empty_ = emptyState(main_);
    layout->addWidget(empty_);
    chips_ = chipRow(main_);
    layout->addWidget(chips_);
    albumRow_ = DiscoverySuggestionRows::albums(parts_.discovery, parts_.cards, parts_.artwork, main_);
    // Both rows start hidden, and fillRow shows them once the state calls for them.
    albumRow_->hide();
    layout->addWidget(albumRow_);
    playlistRow_ = DiscoverySuggestionRows::playlists(parts_.discovery, parts_.artwork, main_);
    playlistRow_->hide();
    layout->addWidget(playlistRow_);
    noNewPaths_ = PageText::label(discoveryString(DiscoveryTextKey::noNewPaths), tamsel::TextStyle::body, QFont::Normal,
                                  SessionColors::brightText, main_, true);
    layout->addWidget(noNewPaths_);
}

// The placeholder, the empty state and the chips exclude one another, because each needs a
// different value of state_.main. The notice, the two rows and the line about no new paths have
// flags of their own, so a notice can stand above content that is still shown.
void DiscoveryHomeSection::fillMain() {
    using Main = DiscoveryHomeState::Main;
    placeholder_->setVisible(state_.main == Main::placeholder);
    failure_->setVisible(state_.notice.has_value());
    if (state_.notice) failureText_->setText(discoveryString(*state_.notice));
    empty_->setVisible(state_.main == Main::emptyState);
    chips_->setVisible(state_.main == Main::content);
    if (state_.main == Main::content) fillChips();
    fillRow(albumRow_, state_.albumRow, true);
    fillRow(playlistRow_, state_.playlistRow, false);
    noNewPaths_->setVisible(state_.noNewPaths);
}

// Makes the chip row match the current roots while reusing its buttons. chips, chipRoots_ and
// chipButtons_ run in parallel: after the two loops, position i in each means the same chip. Roots
// may change under a button, so its text, name and chosen look are set anew on every call.
void DiscoveryHomeSection::fillChips() {
    DiscoveryController& discoveries = parts_.discovery.discoveries;
    // The first chip stands for no single root and is there even when there are no roots. Two
    // roots thus give three chips, with the roots at positions 1 and 2.
    std::vector<std::pair<QString, std::optional<std::string>>> chips{{discoveryString(DiscoveryTextKey::forYou), std::nullopt}};
    for (const DiscoveryRoot& root : DiscoveryHomeState::chipRoots(discoveries.roots(), discoveries.suggestions())) {
        chips.emplace_back(buttonText(root.artist.name), root.artist.id);
    }
    chipRoots_.clear();
    for (const auto& chip : chips) chipRoots_.push_back(chip.second);
    // A chip past the roots goes; the keys it held go to the chip before it.
    while (chipButtons_.size() > int(chips.size())) {
        SessionButton* chip = chipButtons_.takeLast();
        // At least one chip is always wanted, so the loop stops before the list is empty and
        // last() has a button to return. The window is asked for its focus widget because it
        // remembers one even while the window is inactive.
        if (window()->focusWidget() == chip) chipButtons_.last()->setFocus(Qt::OtherFocusReason);
        delete chip;
    }
    while (chipButtons_.size() < int(chips.size())) {
        // The first chip follows the scroll area in the tab order and each later one follows the
        // chip before it, so Tab walks the row from left to right.
        QWidget* before = chipButtons_.isEmpty() ? chips_ : chipButtons_.last();
        auto* chip = new SessionButton({}, SessionButton::Style::category, {}, chipStrip_);
        TabOrder::placeAfter(*before, *chip);
        connect(chip, &QAbstractButton::clicked, this, [this, chip] {
            // The position is looked up at the click, not captured, and the root is read from
            // chipRoots_ as last filled, since a button may stand for another root by then. A chip
            // no longer in the list gives -1, which turns into a huge unsigned number and fails
            // the range test.
            const auto index = std::size_t(chipButtons_.indexOf(chip));
            if (index < chipRoots_.size()) parts_.discovery.discoveries.setSelectedRoot(chipRoots_[index]);
        });
        chipStrip_->layout()->addWidget(chip);
        chip->show();
        chipButtons_ << chip;
    }
    const auto& selected = discoveries.selectedRoot();
    for (std::size_t i = 0; i < chips.size(); ++i) {
        SessionButton* chip = chipButtons_[int(i)];
        // With no root selected both sides are empty optionals and compare equal, which marks the
        // first chip. A selected root that has no chip leaves every chip unmarked.
        const bool isSelected = selected == chips[i].second;
        chip->setText(chips[i].first);
        chip->setAccessibleName(chips[i].first);
        chip->setChosen(isSelected);
    }
}

// The albums flag must fit the row passed in, since it alone decides which kind of suggestion the
// row receives.
void DiscoveryHomeSection::fillRow(QWidget* row, bool shown, bool albums) {
    const auto kind = albums ? DiscoveryCandidate::Kind::album : DiscoveryCandidate::Kind::playlist;
    std::vector<DiscoverySuggestion> suggestions;
    if (shown) {
        for (const DiscoverySuggestion& suggestion : parts_.discovery.discoveries.visibleSuggestions()) {
            // The controller's order is kept: from album A, playlist P, album B the album row gets
            // A and B.
            if (suggestion.candidate.kind == kind) suggestions.push_back(suggestion);
        }
    }
    // Filled in place: a suggestion kept keeps its item and the keys, and each new item reports
    // its own suggestion as seen. A hidden row keeps its items: a reload hides the rows until it
    // republishes the same suggestions, which then show in the items they had.
    if (shown) DiscoverySuggestionRows::fill(row, suggestions);
    // Shown only after the filling, so the row does not appear with its former items first.
    row->setVisible(shown);
}

// Runs on every refresh while the block is shown. The flags stay set as long as a dialog is open,
// so the pointers are what prevents a second copy of the same dialog.
void DiscoveryHomeSection::present() {
    DiscoveryController& discoveries = parts_.discovery.discoveries;
    if (discoveries.showsUniverse() && !sheet_) {
        sheet_ = new DiscoveryUniverseSheet(parts_.discovery, parts_.artwork, window());
        sheet_->setAttribute(Qt::WA_DeleteOnClose);
        // finished comes however the sheet is closed. The flag is cleared first, or a later
        // refresh would open the sheet again.
        connect(sheet_, &QDialog::finished, this, [this] {
            DiscoveryController& model = parts_.discovery.discoveries;
            model.setShowsUniverse(false);
            if (model.pickerAfterDismiss()) {
                // The request for the picker is used up here, so that closing the sheet another
                // time does not repeat it. Discoveries are not refreshed on this path; the
                // picker's own end does that, after the pins have been chosen.
                model.setPickerAfterDismiss(false);
                model.setShowsArtistPicker(true);
            } else {
                parts_.discovery.refreshDiscoveries();
            }
        });
        // open returns at once and leaves the sheet modal to its window, so the check below
        // already sees sheet_ set.
        sheet_->open();
    }
    // The picker is not opened over the sheet. While sheet_ is alive the flag simply stays set,
    // for a later refresh to act on.
    if (discoveries.showsArtistPicker() && !picker_ && !sheet_) {
        picker_ = new DiscoveryArtistPicker(parts_.discovery, parts_.artwork, window());
        picker_->setAttribute(Qt::WA_DeleteOnClose);
        connect(picker_, &QDialog::finished, this, [this] {
            // Cleared before the refresh is asked for, so the updates it causes do not bring the
            // picker back.
            parts_.discovery.discoveries.setShowsArtistPicker(false);
            parts_.discovery.refreshDiscoveries();
        });
        picker_->open();
    }
}

}  // namespace lorvane
