// The import card's faces over the library's status.
#include "Lorvane/screens/ImportCardView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

#include "Lorvane/pages/ImportArt.h"
#include "Lorvane/screens/ContentPaneActions.h"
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

// Shows one face per kind of import card, building each the first time its kind is needed and
// keeping it in a map for later. A single refresh serves construction, a changed card, a changed
// import status and changed access: it builds the face if missing, shows it alone, then fills in
// the texts, totals and progress. Builders therefore lay out the pieces and connect the buttons,
// while values that can change are written again by refresh. Button presses go to the library, the
// access request or the explore page, and their effects come back through the library's and access
// state's signals.
QLabel* cardText(const QString& text, tamsel::TextStyle style, QFont::Weight weight, QRgb color, QWidget* parent) {
    return PageText::label(text, style, weight, color, parent, true);
}

SessionButton* cardButton(const QString& title, SessionStyles::Emphasis emphasis, QWidget* parent) {
    SessionButton::Options options;
    options.emphasis = emphasis;
    options.contentInset = 12;
    return new SessionButton(title, SessionButton::Style::action, options, parent);
}

// Failed and empty results have their own art; the other cards that reach the outcome face share
// the stopped art.
ImportArtState outcomeArt(LibraryImportCard card) {
    switch (card) {
        case LibraryImportCard::failed: return ImportArtState::failed;
        case LibraryImportCard::emptyResult: return ImportArtState::empty;
        default: return ImportArtState::stopped;
    }
}

}  // namespace

// The layout has to exist before the refresh at the end, which adds the first face to it. The font
// callback may run while no running face is built; fitLists then does nothing.
ImportCardView::ImportCardView(Parts parts, ContentPaneActions& actions, LibraryImportCard card, QWidget* parent)
    : QWidget(parent), parts_(std::move(parts)), actions_(actions), card_(card) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&parts_.library, &Library::importStatusChanged, this, &ImportCardView::refresh);
    connect(&parts_.access, &AccessState::isAuthorizedChanged, this, &ImportCardView::refresh);
    FontFollower::follow(this, [this] { fitLists(); });
    refresh();
}

// Falls back to an empty face when the current card's has not been built. Within refresh that
// cannot happen, since the face is built before this lookup.
const ImportCardView::Face& ImportCardView::face() const {
    static const Face none{};
    const auto found = faces_.find(card_);
    return found == faces_.end() ? none : found->second;
}

void ImportCardView::setCard(LibraryImportCard card) {
    // The same card needs no work here, because changes of status or access within a card reach
    // refresh through their signals.
    if (card == card_) return;
    card_ = card;
    refresh();
}

void ImportCardView::refresh() {
    // A face is built once per card and then reused, so its button connections are made a single
    // time and going back to an earlier card only changes visibility.
    if (!faces_.contains(card_)) {
        Face built = build();
        layout()->addWidget(built.widget);
        faces_.emplace(card_, built);
        // Has to follow the emplace: fitLists looks the running face up in the map and would find
        // nothing before it.
        if (card_ == LibraryImportCard::running) fitLists();
    }
    // All built faces share one layout, so the ones for other cards must be hidden or they would
    // stack up under the current one.
    for (const auto& [card, each] : faces_) each.widget->setVisible(card == card_);
    const Face& shown = face();
    const bool authorized = parts_.access.isAuthorized();
    const LibraryImportStatus& status = parts_.library.importStatus();
    const ImportTexts::Face texts = ImportTexts::face(card_, status);
    // A face leaves the pointers of pieces it lacks null, so these checks choose what to update.
    // The empty-result face, for example, has neither totals nor an access note, and its primary
    // button keeps the label it was built with.
    if (shown.invitation) shown.invitation->setAuthorized(authorized);
    if (shown.kicker) shown.kicker->setText(texts.kicker);
    if (shown.body) shown.body->setText(texts.body);
    // The running face keeps its own title; the others say how this import ended.
    if (shown.title && card_ != LibraryImportCard::running) shown.title->setText(texts.title);
    if (shown.totals) {
        const auto* completed = std::get_if<LibraryImportStatus::Completed>(&status.value());
        // A status other than completed gives default totals, so numbers from an earlier import do
        // not stay on the face.
        shown.totals->setTotals(completed ? completed->totals : LibraryImportTotals{});
        shown.primary->setText(texts.primary);
        shown.primary->setAccessibleName(texts.primary);
    }
    if (shown.accessNote) {
        shown.accessNote->setVisible(!authorized);
        // The label depends on access as well as on the card, so it changes together with the note
        // above it when access is granted or lost.
        const QString primary = ImportTexts::primaryLabel(texts, authorized);
        shown.primary->setText(primary);
        shown.primary->setAccessibleName(primary);
    }
    const auto run = status.run();
    if (card_ == LibraryImportCard::running) {
        const bool identifying = run && run->stage == LibraryImportStage::identifyingArtists;
        // The hint about what to do meanwhile gives way during the artist-identifying stage; with
        // no run yet it stays.
        shown.meanwhile->setVisible(!identifying);
        shown.steps->setVisible(run.has_value());
        shown.arrivals->setVisible(run.has_value());
        shown.elapsed->setVisible(run.has_value());
        if (run) {
            // The run is read only after the check; without one these three pieces stay hidden and
            // keep their old contents.
            shown.steps->setRun(*run);
            shown.arrivals->setArrivals(run->arrivals);
            shown.elapsed->setStartedAt(run->startedAt);
        }
    }
}

// Picks the builder by the current card. Three cards have a face of their own; the rest, failed
// and empty results among them, share the outcome face. The caller adds the widget to the layout
// and stores the face.
ImportCardView::Face ImportCardView::build() {
    if (card_ == LibraryImportCard::firstAccess) {
        Face face;
        auto* invitation = new ImportInvitationCard(parts_.access.isAuthorized(), this);
        // The invitation is both the face's whole widget and the piece refresh tells about access,
        // so two pointers name one object.
        face.widget = face.invitation = invitation;
        face.primary = invitation->primaryButton();
        face.notNow = invitation->notNowButton();
        // The card's signals are used rather than its buttons' clicks; the button pointers are
        // only kept in the face.
        connect(invitation, &ImportInvitationCard::primaryRequested, this, &ImportCardView::primaryPressed);
        connect(invitation, &ImportInvitationCard::notNowRequested, this,
                [this] { parts_.library.dismissImportCard(); });
        return face;
    }
    if (card_ == LibraryImportCard::running) return buildRunning();
    if (card_ == LibraryImportCard::completed) return buildCompleted();
    return buildOutcome();
}

// Both texts sit in one widget, so refresh can show or hide them together with a single call.
QWidget* ImportCardView::accessNoteBlock(QWidget* parent) {
    auto* note = new QWidget(parent);
    auto* column = new QVBoxLayout(note);
    // The room under it goes with it when access is granted.
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(4);
    column->addWidget(cardText(lorvane::tr("Allow access to browse your library and play music. Playback requires an active "
                                  "Apple Music subscription."),
                               tamsel::TextStyle::callout, QFont::Normal, SessionColors::mutedText, note));
    column->addWidget(cardText(lorvane::tr("Lorvane is independent of Apple."), tamsel::TextStyle::callout, QFont::Normal,
                               SessionColors::mutedText, note));
    return note;
}

// Sets the direction of the running face's two lists and the width of the arrivals from the
// current text scale. It runs when that face is first built and again on font changes, and leaves
// early if the face does not exist.
void ImportCardView::fitLists() {
    const auto running = faces_.find(LibraryImportCard::running);
    if (running == faces_.end()) return;
    const Face& face = running->second;
    const double scale = TextScale::of(face.title->font(), tamsel::textStyleFont(tamsel::TextStyle::title2, QFont::DemiBold));
    // Beside the stages, a column grown with large text would leave them too little width to
    // read, so there it goes under them at the card's width.
    const bool stacked = scale >= 1.5;
    face.lists->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    if (stacked) {
        // Lifts the limits a previous side-by-side pass set: a fixed width is both a minimum and a
        // maximum, so both must be released for the list to fill the card.
        face.arrivals->setMinimumWidth(0);
        face.arrivals->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        // 192 is the width at normal text and grows with it: a scale of 1.25 gives 240. At 1.5,
        // where it would be 288, the lists are already stacked.
        face.arrivals->setFixedWidth(int(std::lround(192 * scale)));
    }
}

// Lays out the progress face from top to bottom: small art and heading, body, the two lists, the
// hint, then the stop button with the elapsed time. Kicker and body start empty because refresh
// fills them right after the build; the title is final here.
ImportCardView::Face ImportCardView::buildRunning() {
    Face face;
    auto* card = new ImportCardSurface(this);
    face.widget = card;
    QBoxLayout* column = card->column();
    // The accent comes from the parent's palette, or from this widget's when it has no parent.
    const QRgb accent = SessionTheme::paletteOf(parentWidget() ? parentWidget() : this).color().rgb();

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(new ImportMiniHero(ImportArtState::running, QSize(88, 56), card));
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    face.kicker = cardText({}, tamsel::TextStyle::callout, QFont::Medium, accent, card);
    heading->addWidget(face.kicker);
    face.title = cardText(lorvane::tr("Importing your library"), tamsel::TextStyle::title2, QFont::DemiBold,
                          SessionColors::brightText, card);
    heading->addWidget(face.title);
    top->addLayout(heading, 1);
    column->addLayout(top);
    column->addSpacing(8);
    face.body = cardText({}, tamsel::TextStyle::body, QFont::Normal, SessionColors::mutedText, card);
    column->addWidget(face.body);
    column->addSpacing(24);
    // The stages, the arrivals and the elapsed time wait hidden for the run's first status.
    face.lists = new QBoxLayout(QBoxLayout::LeftToRight);
    face.lists->setSpacing(16);
    face.steps = new ImportStepList(card);
    // The stages take the spare width through their stretch of 1; the arrivals keep the width
    // fitLists gives them.
    face.lists->addWidget(face.steps, 1, Qt::AlignTop);
    face.arrivals = new ImportArrivalList(card);
    face.lists->addWidget(face.arrivals, 0, Qt::AlignTop);
    column->addLayout(face.lists);
    face.meanwhile = new QWidget(card);
    auto* meanwhile = new QVBoxLayout(face.meanwhile);
    // The gap above the hint belongs to its own widget, so it disappears with the hint.
    meanwhile->setContentsMargins(0, 16, 0, 0);
    meanwhile->addWidget(cardText(lorvane::tr("Meanwhile: search, play and explore the catalog. Your library appears at the end."),
                                  tamsel::TextStyle::callout, QFont::Normal, SessionColors::mutedText, face.meanwhile));
    column->addWidget(face.meanwhile);
    column->addSpacing(24);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(16);
    Library& library = parts_.library;
    // The lambda captures the library itself by reference, not this card's member, so the library
    // must outlive the button.
    face.stop = ImportStopButton::make([&library] { library.cancelSyncTask(); }, card);
    actions->addWidget(face.stop);
    const auto run = parts_.library.importStatus().run();
    // Without a run the start is a placeholder date; refresh keeps the time hidden until a run
    // exists and then sets the real start.
    face.elapsed = new ImportElapsed(run ? run->startedAt : Date{}, parts_.wallClock, parts_.clock, card);
    actions->addWidget(face.elapsed);
    actions->addStretch(1);
    column->addLayout(actions);
    return face;
}

// The shared top of the outcome and completed faces: large art, kicker, title and body, with the
// gaps between them. It stores the three labels in the face so refresh can rewrite them when the
// same card returns with a different status.
void ImportCardView::addHeading(Face& face, ImportCardSurface& card, ImportArtState art, const ImportTexts::Face& texts) {
    QBoxLayout* column = card.column();
    const QRgb accent = SessionTheme::paletteOf(parentWidget() ? parentWidget() : this).color().rgb();
    column->addWidget(new ImportHero(art, &card));
    column->addSpacing(16);
    face.kicker = cardText(texts.kicker, tamsel::TextStyle::callout, QFont::Medium, accent, &card);
    column->addWidget(face.kicker);
    column->addSpacing(4);
    face.title = cardText(texts.title, tamsel::TextStyle::largeTitle, QFont::DemiBold, SessionColors::brightText, &card);
    column->addWidget(face.title);
    column->addSpacing(8);
    face.body = cardText(texts.body, tamsel::TextStyle::body, QFont::Normal, SessionColors::mutedText, &card);
    column->addWidget(face.body);
    column->addSpacing(24);
}

// Builds the face for an import that ended without a finished library to show. An empty result
// offers search and explore; the others offer the primary action and "Not now", with the access
// note above them.
ImportCardView::Face ImportCardView::buildOutcome() {
    Face face;
    auto* card = new ImportCardSurface(this);
    face.widget = card;
    QBoxLayout* column = card->column();
    const ImportTexts::Face texts = ImportTexts::face(card_, parts_.library.importStatus());
    addHeading(face, *card, outcomeArt(card_), texts);
    // Side by side while both fit the card, else one under the other; a button wider than a narrow
    // card at a large text size must not widen the card's column, or its texts are measured at
    // that width and drawn at the card's, over one another.
    auto* actionsBox = new QWidget(card);
    auto* actions = new FirstFitLayout({.across = 16, .down = 8}, actionsBox);
    actionsBox->setMinimumWidth(1);
    if (card_ == LibraryImportCard::emptyResult) {
        face.primary = cardButton(lorvane::tr("Search songs"), SessionStyles::Emphasis::primary, card);
        // Searching is left to whoever listens to this signal; the card does not navigate there
        // itself.
        connect(face.primary, &QAbstractButton::clicked, this, &ImportCardView::searchRequested);
        auto* explore = cardButton(lorvane::tr("Explore"), SessionStyles::Emphasis::secondary, card);
        // Opening explore is asynchronous, so it is spawned on the clock's executor and the click
        // returns at once.
        connect(explore, &QAbstractButton::clicked, this,
                [this] { async::spawn(parts_.clock.executor, parts_.explore.open()); });
        actions->addWidget(face.primary);
        actions->addWidget(explore);
    } else {
        // The note shows while access is missing; the button after it says what it asks for.
        face.accessNote = accessNoteBlock(card);
        column->addWidget(face.accessNote);
        // This label is right for access at build time; refresh renews it whenever access changes.
        face.primary = cardButton(ImportTexts::primaryLabel(texts, parts_.access.isAuthorized()),
                                  SessionStyles::Emphasis::primary, card);
        connect(face.primary, &QAbstractButton::clicked, this, &ImportCardView::primaryPressed);
        face.notNow = new SessionButton(lorvane::tr("Not now"), SessionButton::Style::quiet, {}, card);
        face.notNow->setMinimumHeight(32);
        connect(face.notNow, &QAbstractButton::clicked, this, [this] { parts_.library.dismissImportCard(); });
        actions->addWidget(face.primary);
        actions->addWidget(face.notNow);
    }
    // Added after the branches so that the buttons end up below the access note, which joined the
    // column inside its branch.
    column->addWidget(actionsBox);
    return face;
}

ImportCardView::Face ImportCardView::buildCompleted() {
    Face face;
    auto* card = new ImportCardSurface(this);
    face.widget = card;
    QBoxLayout* column = card->column();
    const ImportTexts::Face texts = ImportTexts::face(card_, parts_.library.importStatus());
    addHeading(face, *card, ImportArtState::finished, texts);
    // Starts with empty totals; the refresh that asked for this face fills them from the completed
    // status.
    face.totals = new ImportTotalsRow({}, card);
    column->addWidget(face.totals);
    column->addSpacing(24);
    face.primary = cardButton(texts.primary, SessionStyles::Emphasis::primary, card);
    connect(face.primary, &QAbstractButton::clicked, this, [this] {
        // The status returns to idle before the library opens, so the finished import is
        // acknowledged and its card is no longer called for by the status.
        parts_.library.setImportStatus(LibraryImportStatus::idle());
        parts_.library.openLibrary();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(face.primary);
    // The stretch takes the rest of the row, so the button keeps its own width at the leading
    // edge.
    row->addStretch(1);
    column->addLayout(row);
    return face;
}

// Shared by the invitation and the outcome faces that have an access note. Access is read at the
// press, not at build time, so one button can first ask for access and, once it is granted, start
// the import on a later press.
void ImportCardView::primaryPressed() {
    // Pressing the invitation's button also dismisses the listening-history notice, whichever
    // branch follows.
    if (card_ == LibraryImportCard::firstAccess) parts_.settings.dismissListeningHistoryNotice();
    if (parts_.access.isAuthorized()) {
        parts_.library.startImport();
    } else {
        actions_.requestAuthorization();
    }
}

}  // namespace lorvane
