// The import card's faces over the library's status.
#include "Lorvane/screens/ImportCardView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

#include "Lorvane/pages/ImportArt.h"
#include "Lorvane/pages/FirstFitLayout.h"
#include "Lorvane/pages/ImportCardSurface.h"
#include "Lorvane/pages/ImportInvitationCard.h"
#include "Lorvane/pages/ImportProgressLists.h"
#include "Lorvane/pages/ImportRunPieces.h"
#include "Lorvane/pages/ImportTexts.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionTheme.h"
#include "Lorvane/views/TextScale.h"
#include "LorvaneAsync/Spawn.h"

namespace lorvane {

namespace {

QLabel* cardText(const QString& text, tamsel::TextStyle style, QFont::Weight weight, QRgb color, QWidget* parent) {
    return PageText::label(text, style, weight, color, parent, true);
}

SessionButton* cardButton(const QString& title, SessionStyles::Emphasis emphasis, QWidget* parent) {
    SessionButton::Options options;
    options.emphasis = emphasis;
    options.contentInset = 12;
    return new SessionButton(title, SessionButton::Style::action, options, parent);
}

ImportArtState outcomeArt(LibraryImportCard card) {
    switch (card) {
        case LibraryImportCard::failed: return ImportArtState::failed;
        case LibraryImportCard::emptyResult: return ImportArtState::empty;
        default: return ImportArtState::stopped;
    }
}

}  // namespace

ImportCardView::ImportCardView(Parts parts, LibraryImportCard card, QWidget* parent)
    : QWidget(parent), parts_(std::move(parts)), card_(card) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&parts_.library, &Library::importStatusChanged, this, &ImportCardView::refresh);
    connect(&parts_.access, &AccessState::isAuthorizedChanged, this, &ImportCardView::refresh);
    FontFollower::follow(this, [this] { fitLists(); });
    refresh();
}

std::string ImportCardView::shapeKey() const {
    // The face is built again only when its blocks change, not for a new count.
    const bool hasRun = parts_.library.importStatus().run().has_value();
    return std::to_string(parts_.access.isAuthorized()) + std::to_string(hasRun);
}

void ImportCardView::refresh() {
    const std::string shape = shapeKey();
    if (shape != shape_) {
        shape_ = shape;
        build();
    }
    const LibraryImportStatus& status = parts_.library.importStatus();
    const ImportTexts::Face face = ImportTexts::face(card_, status);
    if (kicker_) kicker_->setText(face.kicker);
    if (body_) body_->setText(face.body);
    const auto run = status.run();
    if (card_ == LibraryImportCard::running) {
        const bool identifying = run && run->stage == LibraryImportStage::identifyingArtists;
        if (meanwhile_) meanwhile_->setVisible(!identifying);
        if (run) {
            if (steps_) steps_->setRun(*run);
            if (arrivals_) arrivals_->setArrivals(run->arrivals);
            if (elapsed_) elapsed_->setStartedAt(run->startedAt);
        }
    }
}

void ImportCardView::build() {
    delete face_.data();
    if (card_ == LibraryImportCard::firstAccess) {
        auto* invitation = new ImportInvitationCard(parts_.access.isAuthorized(), this);
        primary_ = invitation->primaryButton();
        notNow_ = invitation->notNowButton();
        connect(invitation, &ImportInvitationCard::primaryRequested, this, &ImportCardView::primaryPressed);
        connect(invitation, &ImportInvitationCard::notNowRequested, this,
                [this] { parts_.library.dismissImportCard(); });
        face_ = invitation;
    } else if (card_ == LibraryImportCard::running) {
        face_ = buildRunning();
    } else if (card_ == LibraryImportCard::completed) {
        face_ = buildCompleted();
    } else {
        face_ = buildOutcome();
    }
    layout()->addWidget(face_);
}

QWidget* ImportCardView::accessNoteBlock(QWidget* parent) {
    auto* note = new QWidget(parent);
    auto* column = new QVBoxLayout(note);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(cardText(lorvane::tr("Allow access to browse your library and play music. Playback requires an active "
                                  "Apple Music subscription."),
                               tamsel::TextStyle::callout, QFont::Normal, SessionColors::mutedText, note));
    column->addWidget(cardText(lorvane::tr("Lorvane is independent of Apple."), tamsel::TextStyle::callout, QFont::Normal,
                               SessionColors::mutedText, note));
    return note;
}

void ImportCardView::fitLists() {
    if (!lists_ || !title_) return;
    const double scale = TextScale::of(title_->font(), tamsel::textStyleFont(tamsel::TextStyle::title2, QFont::DemiBold));
    // Beside the stages, a column grown with large text would leave them too little width to
    // read, so there it goes under them at the card's width.
    const bool stacked = scale >= 1.5;
    lists_->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    if (stacked) {
        arrivals_->setMinimumWidth(0);
        arrivals_->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        arrivals_->setFixedWidth(int(std::lround(192 * scale)));
    }
}

QWidget* ImportCardView::buildRunning() {
    auto* card = new ImportCardSurface(this);
    QBoxLayout* column = card->column();
    const QRgb accent = SessionTheme::paletteOf(parentWidget() ? parentWidget() : this).color().rgb();
    const auto run = parts_.library.importStatus().run();

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(new ImportMiniHero(ImportArtState::running, QSize(88, 56), card));
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    kicker_ = cardText({}, tamsel::TextStyle::callout, QFont::Medium, accent, card);
    heading->addWidget(kicker_);
    title_ = cardText(lorvane::tr("Importing your library"), tamsel::TextStyle::title2, QFont::DemiBold,
                      SessionColors::brightText, card);
    heading->addWidget(title_);
    top->addLayout(heading, 1);
    column->addLayout(top);
    column->addSpacing(8);
    body_ = cardText({}, tamsel::TextStyle::body, QFont::Normal, SessionColors::mutedText, card);
    column->addWidget(body_);
    column->addSpacing(24);
    if (run) {
        lists_ = new QBoxLayout(QBoxLayout::LeftToRight);
        lists_->setSpacing(16);
        steps_ = new ImportStepList(card);
        lists_->addWidget(steps_, 1, Qt::AlignTop);
        arrivals_ = new ImportArrivalList(card);
        lists_->addWidget(arrivals_, 0, Qt::AlignTop);
        column->addLayout(lists_);
        fitLists();
    }
    meanwhile_ = new QWidget(card);
    auto* meanwhile = new QVBoxLayout(meanwhile_);
    meanwhile->setContentsMargins(0, 16, 0, 0);
    meanwhile->addWidget(cardText(lorvane::tr("Meanwhile: search, play and explore the catalog. Your library appears at the end."),
                                  tamsel::TextStyle::callout, QFont::Normal, SessionColors::mutedText, meanwhile_));
    column->addWidget(meanwhile_);
    column->addSpacing(24);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(16);
    Library& library = parts_.library;
    stop_ = ImportStopButton::make([&library] { library.cancelSyncTask(); }, card);
    actions->addWidget(stop_);
    if (run) {
        elapsed_ = new ImportElapsed(run->startedAt, parts_.wallClock, parts_.clock, card);
        actions->addWidget(elapsed_);
    }
    actions->addStretch(1);
    column->addLayout(actions);
    return card;
}

void ImportCardView::addHeading(ImportCardSurface& card, ImportArtState art, const ImportTexts::Face& face) {
    QBoxLayout* column = card.column();
    const QRgb accent = SessionTheme::paletteOf(parentWidget() ? parentWidget() : this).color().rgb();
    column->addWidget(new ImportHero(art, &card));
    column->addSpacing(16);
    kicker_ = cardText(face.kicker, tamsel::TextStyle::callout, QFont::Medium, accent, &card);
    column->addWidget(kicker_);
    column->addSpacing(4);
    title_ = cardText(face.title, tamsel::TextStyle::largeTitle, QFont::DemiBold, SessionColors::brightText, &card);
    column->addWidget(title_);
    column->addSpacing(8);
    body_ = cardText(face.body, tamsel::TextStyle::body, QFont::Normal, SessionColors::mutedText, &card);
    column->addWidget(body_);
    column->addSpacing(24);
}

QWidget* ImportCardView::buildOutcome() {
    auto* card = new ImportCardSurface(this);
    QBoxLayout* column = card->column();
    const ImportTexts::Face face = ImportTexts::face(card_, parts_.library.importStatus());
    addHeading(*card, outcomeArt(card_), face);
    // Side by side while both fit the card, else one under the other; a button wider than a narrow
    // card at a large text size must not widen the card's column, or its texts are measured at
    // that width and drawn at the card's, over one another.
    auto* actionsBox = new QWidget(card);
    auto* actions = new FirstFitLayout({.across = 16, .down = 8}, actionsBox);
    actionsBox->setMinimumWidth(1);
    if (card_ == LibraryImportCard::emptyResult) {
        primary_ = cardButton(lorvane::tr("Search songs"), SessionStyles::Emphasis::primary, card);
        connect(primary_, &QAbstractButton::clicked, this, [this] {
            if (parts_.focusSearch) parts_.focusSearch();
        });
        auto* explore = cardButton(lorvane::tr("Explore"), SessionStyles::Emphasis::secondary, card);
        connect(explore, &QAbstractButton::clicked, this,
                [this] { async::spawn(parts_.clock.executor, parts_.explore.open()); });
        actions->addWidget(primary_);
        actions->addWidget(explore);
    } else {
        if (!parts_.access.isAuthorized()) {
            accessNote_ = accessNoteBlock(card);
            column->addWidget(accessNote_);
            column->addSpacing(16);
        }
        primary_ = cardButton(ImportTexts::primaryLabel(face, parts_.access.isAuthorized()),
                              SessionStyles::Emphasis::primary, card);
        connect(primary_, &QAbstractButton::clicked, this, &ImportCardView::primaryPressed);
        notNow_ = new SessionButton(lorvane::tr("Not now"), SessionButton::Style::quiet, {}, card);
        notNow_->setMinimumHeight(32);
        connect(notNow_, &QAbstractButton::clicked, this, [this] { parts_.library.dismissImportCard(); });
        actions->addWidget(primary_);
        actions->addWidget(notNow_);
    }
    column->addWidget(actionsBox);
    return card;
}

QWidget* ImportCardView::buildCompleted() {
    auto* card = new ImportCardSurface(this);
    QBoxLayout* column = card->column();
    const ImportTexts::Face face = ImportTexts::face(card_, parts_.library.importStatus());
    addHeading(*card, ImportArtState::finished, face);
    const auto* completed = std::get_if<LibraryImportStatus::Completed>(&parts_.library.importStatus().value());
    column->addWidget(new ImportTotalsRow(completed ? completed->totals : LibraryImportTotals{}, card));
    column->addSpacing(24);
    primary_ = cardButton(face.primary, SessionStyles::Emphasis::primary, card);
    connect(primary_, &QAbstractButton::clicked, this, [this] {
        parts_.library.setImportStatus(LibraryImportStatus::idle());
        parts_.library.openLibrary();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(primary_);
    row->addStretch(1);
    column->addLayout(row);
    return card;
}

void ImportCardView::primaryPressed() {
    if (card_ == LibraryImportCard::firstAccess && parts_.dismissListeningHistoryNotice) {
        parts_.dismissListeningHistoryNotice();
    }
    if (parts_.access.isAuthorized()) {
        parts_.library.startImport();
    } else if (parts_.requestAuthorization) {
        parts_.requestAuthorization();
    }
}

}  // namespace lorvane
