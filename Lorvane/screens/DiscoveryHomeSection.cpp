// The discovery block: its state, its main area and the sheets it presents.
#include "Lorvane/screens/DiscoveryHomeSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Lorvane/pages/ActionBesideTitle.h"
#include "Lorvane/pages/PageColumn.h"
#include "Lorvane/pages/PageLoadIndicator.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/screens/DiscoverySuggestionRows.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionStyles.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

constexpr int titleActionSpacing = 16;

SessionButton* actionButton(DiscoveryTextKey key, QWidget* parent, QString symbol = {}) {
    return new SessionButton(discoveryString(key), SessionButton::Style::action, {.symbol = std::move(symbol)}, parent);
}

// A name on a button reads as written: "&" takes no accelerator.
QString buttonText(const std::string& name) {
    return QString::fromStdString(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

DiscoveryHomeState::Inputs DiscoveryHomeSection::inputsOf(const DiscoveryController& discoveries, bool allowed) {
    DiscoveryHomeState::Inputs in{.allowed = allowed,
                                  .phase = DiscoveryHomeState::Phase(int(discoveries.phase())),
                                  .hasSuggestions = !discoveries.suggestions().empty(),
                                  .hasRoots = !discoveries.roots().empty()};
    const auto visible = discoveries.visibleSuggestions();
    in.visibleSuggestions = visible.size();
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
    title->setAccessibleDescription(QStringLiteral("heading"));
    titleRow->addWidget(title, 0, Qt::AlignBottom);
    titleRow->addStretch(1);
    universe_ = actionButton(DiscoveryTextKey::yourUniverse, header, QStringLiteral("slider.horizontal.3"));
    connect(universe_, &QAbstractButton::clicked, this,
            [this] { parts_.discovery.discoveries.setShowsUniverse(true); });
    titleRow->addWidget(universe_, 0, Qt::AlignBottom);
    headerColumn->addLayout(titleRow);
    new ActionBesideTitle(header, titleRow, title, universe_, titleActionSpacing);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    spinner_ = new PageLoadIndicator(PageClock{parts_.discovery.clock, parts_.discovery.executor}, header);
    spinner_->setFixedSize(16, 16);
    spinner_->setAccessibleName({});
    statusRow->addWidget(spinner_, 0, Qt::AlignTop);
    status_ = PageText::status({}, header);
    statusRow->addWidget(status_, 1, Qt::AlignTop);
    headerColumn->addLayout(statusRow);
    column_->addWidget(header);

    main_ = new QWidget(this);
    PageColumn::on(main_, 24);
    column_->addWidget(main_);
    column_->addWidget(PageText::label(discoveryString(DiscoveryTextKey::selectedByFooter), tamsel::TextStyle::callout,
                                       QFont::Normal, SessionColors::mutedText, this, true));

    DiscoveryController& discoveries = parts_.discovery.discoveries;
    auto schedule = [this] { coalesced_.schedule(); };
    for (auto signal : {&DiscoveryController::phaseChanged, &DiscoveryController::rootsChanged,
                        &DiscoveryController::suggestionsChanged, &DiscoveryController::resourcesChanged,
                        &DiscoveryController::artistsChanged, &DiscoveryController::selectedRootChanged,
                        &DiscoveryController::showsUniverseChanged, &DiscoveryController::showsArtistPickerChanged}) {
        connect(&discoveries, signal, this, schedule);
    }
    refresh();
}

DiscoveryHomeSection::~DiscoveryHomeSection() {
    delete sheet_.data();
    delete picker_.data();
}

std::string DiscoveryHomeSection::contentKey() const {
    const DiscoveryController& discoveries = parts_.discovery.discoveries;
    std::string key = std::to_string(int(state_.main)) + (state_.notice ? std::to_string(int(*state_.notice)) : "-");
    key += "|" + discoveries.selectedRoot().value_or("");
    for (const DiscoveryRoot& root : discoveries.roots()) key += "|r" + root.artist.id + (root.enabled ? "1" : "0");
    for (const DiscoverySuggestion& suggestion : discoveries.suggestions()) {
        key += "|s" + suggestion.candidate.identity() + ":" + suggestion.root.artist.id;
    }
    key += "|" + std::to_string(discoveries.resources().size()) + "," + std::to_string(discoveries.artists().size());
    return key;
}

void DiscoveryHomeSection::refresh() {
    DiscoveryController& discoveries = parts_.discovery.discoveries;
    state_ = DiscoveryHomeState::of(inputsOf(discoveries, parts_.discovery.isAllowed()));
    setVisible(state_.shown);
    if (!state_.shown) return;
    spinner_->setVisible(state_.spinner);
    status_->setText(discoveryString(state_.status));
    const std::string key = contentKey();
    if (key != key_) {
        key_ = key;
        buildMain();
    }
    setMinimumHeight(state_.keepsHeight && settledHeight_ ? *settledHeight_ : 0);
    present();
}

void DiscoveryHomeSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Heights measured during a load are not the settled one.
    if (parts_.discovery.discoveries.phase() != DiscoveryController::Phase::loading) settledHeight_ = height();
}

QWidget* DiscoveryHomeSection::failureNotice(DiscoveryTextKey key, QWidget* parent) {
    auto* notice = new QWidget(parent);
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(PageText::label(discoveryString(key), tamsel::TextStyle::body, QFont::Normal,
                                   SessionColors::brightText, notice, true),
                   0, Qt::AlignVCenter);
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
    connect(choose, &QAbstractButton::clicked, this, [this] { parts_.discovery.discoveries.setShowsArtistPicker(true); });
    layout->addWidget(choose, 0, Qt::AlignLeading);
    return box;
}

QWidget* DiscoveryHomeSection::chipRow(QWidget* parent) {
    DiscoveryController& discoveries = parts_.discovery.discoveries;
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const auto& selected = discoveries.selectedRoot();
    auto chip = [&](const QString& title, std::optional<std::string> id) {
        const bool isSelected = selected == id;
        auto* button = new SessionButton(title, SessionButton::Style::category, {.selected = isSelected}, strip);
        button->setAccessibleDescription(isSelected ? tr("Selected") : QString());
        connect(button, &QAbstractButton::clicked, this,
                [this, id] { parts_.discovery.discoveries.setSelectedRoot(id); });
        row->addWidget(button);
    };
    chip(discoveryString(DiscoveryTextKey::forYou), std::nullopt);
    for (const DiscoveryRoot& root : DiscoveryHomeState::chipRoots(discoveries.roots(), discoveries.suggestions())) {
        chip(buttonText(root.artist.name), root.artist.id);
    }
    QScrollArea* area = PageColumn::sideways(strip, parent);
    area->setAccessibleName(discoveryString(DiscoveryTextKey::yourUniverse));
    return area;
}

void DiscoveryHomeSection::buildMain() {
    QLayout* layout = main_->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto add = [layout](QWidget* widget) { layout->addWidget(widget); };
    using Main = DiscoveryHomeState::Main;
    switch (state_.main) {
        case Main::placeholder: {
            auto* space = new QWidget(main_);
            space->setFixedHeight(16);
            add(space);
            return;
        }
        case Main::failure: add(failureNotice(*state_.notice, main_)); return;
        case Main::emptyState: add(emptyState(main_)); return;
        case Main::content: break;
    }
    if (state_.notice) add(failureNotice(*state_.notice, main_));
    add(chipRow(main_));
    const auto visible = parts_.discovery.discoveries.visibleSuggestions();
    std::vector<DiscoverySuggestion> albums;
    std::vector<DiscoverySuggestion> playlists;
    for (const DiscoverySuggestion& suggestion : visible) {
        if (suggestion.candidate.kind == DiscoveryCandidate::Kind::album) albums.push_back(suggestion);
        if (suggestion.candidate.kind == DiscoveryCandidate::Kind::playlist) playlists.push_back(suggestion);
    }
    if (state_.albumRow) add(DiscoverySuggestionRows::albums(parts_.discovery, parts_.cards, parts_.artwork, albums, main_));
    if (state_.playlistRow) add(DiscoverySuggestionRows::playlists(parts_.discovery, parts_.artwork, playlists, main_));
    if (state_.noNewPaths) {
        add(PageText::label(discoveryString(DiscoveryTextKey::noNewPaths), tamsel::TextStyle::body, QFont::Normal,
                            SessionColors::brightText, main_, true));
    }
}

void DiscoveryHomeSection::present() {
    DiscoveryController& discoveries = parts_.discovery.discoveries;
    if (discoveries.showsUniverse() && !sheet_) {
        sheet_ = new DiscoveryUniverseSheet(parts_.discovery, parts_.artwork, window());
        sheet_->setAttribute(Qt::WA_DeleteOnClose);
        connect(sheet_, &QDialog::finished, this, [this] {
            DiscoveryController& model = parts_.discovery.discoveries;
            model.setShowsUniverse(false);
            if (model.pickerAfterDismiss()) {
                model.setPickerAfterDismiss(false);
                model.setShowsArtistPicker(true);
            } else {
                parts_.discovery.refreshDiscoveries();
            }
        });
        sheet_->open();
    }
    if (discoveries.showsArtistPicker() && !picker_ && !sheet_) {
        picker_ = new DiscoveryArtistPicker(parts_.discovery, parts_.artwork, window());
        picker_->setAttribute(Qt::WA_DeleteOnClose);
        connect(picker_, &QDialog::finished, this, [this] {
            parts_.discovery.discoveries.setShowsArtistPicker(false);
            parts_.discovery.refreshDiscoveries();
        });
        picker_->open();
    }
}

}  // namespace lorvane
