// The window's structure, its coalesced refresh and its reactions: the alert follows the error
// message, leaving home retires a completed import, and the search field gets the focus the first
// time the window is active.
#include "Lorvane/window/SessionWindow.h"

#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/KeyRegion.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionBackground.h"
#include "Lorvane/views/SessionContentMetrics.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionTheme.h"
#include "Lorvane/window/ArrowFocusNavigation.h"
#include "Lorvane/window/FocusReturn.h"
#include "Lorvane/window/StandInSlot.h"
#include "Lorvane/window/WindowCommands.h"

#include "TamselUI/Environment.h"
#include "TamselUI/RoundedFill.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lorvane {

namespace {

QWidget* fill(const SessionWindow::Slot& slot, QWidget* parent, const QString& name, int height = -1) {
    if (slot) return slot(parent);
    return new StandInSlot(name, height, parent);
}

const QColor sidebarPanel(19, 19, 22);
// How far the sidebar's panel reaches above its column.
constexpr int panelReach = 12;

}  // namespace

SessionWindow::SessionWindow(Parts parts, QWidget* parent) : QWidget(parent), parts_(std::move(parts)) {
    // Its least size is the main window's to give: the window bounds it to the screen it is on.
    // The window is dark whatever the desktop's scheme.
    tamsel::EnvironmentHost::change(this, [](tamsel::Environment& values) {
        values.colorScheme = tamsel::ColorScheme::dark;
    });
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, SessionColors::opaque(SessionColors::brightText));
    palette.setColor(QPalette::Text, SessionColors::opaque(SessionColors::brightText));
    setPalette(palette);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    QWidget* nowPlaying = fill(parts_.nowPlayingBar, this, tr("Now playing"), 64);
    root->addWidget(nowPlaying);
    // The window's parts bound where the keys go when the control holding them goes.
    KeyRegion::mark(*nowPlaying);

    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, SessionWindowState::inset, 0, 0);
    column->setSpacing(SessionWindowState::inset);
    header_ = new HeaderRow({parts_.search, parts_.navigation, parts_.model, parts_.executor, parts_.clock},
                            {.openSettings = parts_.openSettings}, this, this);
    categories_ = new CategoryRow({parts_.navigation, parts_.search, parts_.model}, this);
    column->addWidget(header_);
    KeyRegion::mark(*header_);
    column->addWidget(categories_);

    auto* content = new QHBoxLayout();
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    sidebarColumn_ = new QWidget(this);
    sidebarColumn_->setFixedWidth(SessionWindowState::sidebarWidth + SessionWindowState::inset);
    auto* sidebarLayout = new QVBoxLayout(sidebarColumn_);
    sidebarLayout->setContentsMargins(SessionWindowState::inset, 0, 0, SessionWindowState::inset);
    // In a window too short for the sidebar's tabs, heading and filter (larger text), the sidebar
    // scrolls as a whole instead of squeezing them over one another; with room it fills the column
    // and only its list scrolls.
    auto* sidebarScroll = new QScrollArea(sidebarColumn_);
    sidebarScroll->setFrameShape(QFrame::NoFrame);
    sidebarScroll->setWidgetResizable(true);
    sidebarScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sidebarScroll->setFocusPolicy(Qt::NoFocus);
    sidebarColumn_->installEventFilter(this);
    sidebarScroll->setAutoFillBackground(false);
    sidebarScroll->viewport()->setAutoFillBackground(false);
    sidebarLayout->addWidget(sidebarScroll);
    content->addWidget(sidebarColumn_);
    auto* pageArea = new QWidget(this);
    auto* pageLayout = new QVBoxLayout(pageArea);
    pageLayout->setContentsMargins(SessionWindowState::inset, 0, 0, 0);
    content->addWidget(pageArea, 1);
    column->addLayout(content, 1);
    root->addLayout(column, 1);

    statusLine_ = new QLabel(this);
    statusLine_->setTextFormat(Qt::PlainText);
    statusLine_->setAlignment(Qt::AlignCenter);
    statusLine_->setFont(SessionContentMetrics::bodyFont());
    statusLine_->setContentsMargins(0, 0, 0, 10);
    QPalette muted = statusLine_->palette();
    muted.setColor(QPalette::WindowText, SessionColors::opaque(SessionColors::mutedText));
    statusLine_->setPalette(muted);
    root->addWidget(statusLine_);
    // The frame shows first; the sidebar and the page, the larger builds, follow in turns of their
    // own where the window is given turns.
    TurnQueue& steps = parts_.turns ? *parts_.turns : atOnce_;
    steps.add([this, sidebarScroll] { buildSidebar(sidebarScroll); });
    steps.add([this, pageArea] { buildPage(pageArea); });
    // The header row and its drop-down stay over the rows below.
    header_->raise();

    // The page the results show on takes the keys, on its first control once it has one (a reader
    // hears a control, not the page's nameless frame).
    connect(&header_->searchField(), &CatalogSearchField::submitted, this, [this] {
        if (page_ != nullptr) KeyRegion::handTo(*page_);
    });
    arrows_ = new ArrowFocusNavigation(this, parts_.focusedValues,
                                       [this] { return header_->searchField().isFocused(); }, this);
    new FocusReturn(this, this);
    parts_.focusedValues.publishCommand(this, QString::fromLatin1(WindowCommands::catalogSearchFocus),
                                        [this] { focusSearch(); });

    connect(&parts_.model, &SessionWindowModel::changed, this, [this] { coalesced_.schedule(); });
    connect(&parts_.navigation, &Navigation::sidebarVisibleChanged, this, [this] { coalesced_.schedule(); });
    OpenPage& page = parts_.navigation.page();
    for (auto signal : {&OpenPage::currentResourceChanged, &OpenPage::currentPlaylistIDChanged,
                        &OpenPage::browseCollectionChanged, &OpenPage::selectedCategoryChanged,
                        &OpenPage::resourceDetailChanged}) {
        connect(&page, signal, this, [this] { coalesced_.schedule(); });
    }
    wasHome_ = page.isHome();
    Announcer* announcer = parts_.announcer;
    if (!announcer) {
        // A widget of its own carries each announcement's text to assistive technologies.
        auto* source = new QWidget(this);
        source->setObjectName(QStringLiteral("announcements"));
        source->setFixedSize(0, 0);
        ownAnnouncer_ = std::make_unique<AccessibleAnnouncer>(source);
        announcer = ownAnnouncer_.get();
    }
    importAnnouncer_ = std::make_unique<ImportStageAnnouncer>(*announcer, parts_.model.importStatus());
    refresh();
}

SessionWindow::~SessionWindow() = default;

void SessionWindow::buildSidebar(QScrollArea* scroll) {
    sidebar_ = fill(parts_.sidebar, scroll, tr("Sidebar"));
    sidebar_->installEventFilter(this);
    KeyRegion::mark(*sidebar_);
    // A larger type size reaches the sidebar as a new font: its titles ask for another width.
    FontFollower::follow(sidebar_, [this] { fitSidebar(); });
    scroll->setWidget(sidebar_);
    sidebar_->setAutoFillBackground(false);
    // A window already shown has its size: no resize fits this sidebar.
    fitSidebar();
}

void SessionWindow::buildPage(QWidget* area) {
    page_ = fill(parts_.page, area, tr("Library"));
    KeyRegion::mark(*page_);
    area->layout()->addWidget(page_);
    // Tab goes through widgets in the order they were made: the import bar below the page is made
    // after it.
    addImportBar();
}

void SessionWindow::addImportBar() {
    importBar_ = fill(parts_.importBar, this, tr("Import"), 56);
    auto* root = static_cast<QVBoxLayout*>(layout());
    root->insertWidget(root->indexOf(statusLine_), importBar_);
    importBar_->setVisible(state_.showsImportBar);
    // Screen readers list the window's parts in the order of its children, as they show.
    importBar_->stackUnder(statusLine_);
}

void SessionWindow::focusSearch() { header_->searchField().focusField(); }

void SessionWindow::refresh() {
    coalesced_.done();
    const SessionWindowState before = std::exchange(state_, SessionWindowState::of(parts_.model, parts_.navigation.sidebarVisible()));
    sidebarColumn_->setVisible(state_.showsSidebar);
    if (importBar_ != nullptr) importBar_->setVisible(state_.showsImportBar);
    statusLine_->setVisible(state_.statusLine.has_value());
    statusLine_->setText(state_.statusLine.value_or(QString()));
    if (appliedTheme_ != state_.background) {
        appliedTheme_ = state_.background;
        SessionTheme::apply(this, state_.background);
    }
    const bool isHome = parts_.navigation.page().isHome();
    if (std::exchange(wasHome_, isHome) != isHome &&
        SessionWindowState::leavingHomeRetiresImport(isHome, parts_.model.importStatus())) {
        parts_.model.setImportStatus(LibraryImportStatus::idle());
    }
    importAnnouncer_->observe(parts_.model.importStatus());
    publishRename();
    applyAlert();
    // The window itself paints only its background and the sidebar's panel; its children repaint
    // what changes in them. A repaint of the whole window at each change of the model would paint
    // every part of it again.
    if (before.background != state_.background || before.showsSidebar != state_.showsSidebar) update();
}

void SessionWindow::publishRename() {
    const QString name = QString::fromLatin1(WindowCommands::renameCurrentPlaylist);
    const bool sheetShown = QApplication::activeModalWidget() != nullptr;
    const std::optional<LocalPlaylist> target = SessionWindowState::renameTarget(
        sheetShown, parts_.navigation.page().currentPlaylistID(), parts_.model.playlists());
    if (target && parts_.renamePlaylist) {
        // The playlist as it is now; the command asks again when it runs.
        parts_.focusedValues.publishCommand(this, name, [this] {
            const std::optional<LocalPlaylist> current = SessionWindowState::renameTarget(
                QApplication::activeModalWidget() != nullptr, parts_.navigation.page().currentPlaylistID(),
                parts_.model.playlists());
            if (current) parts_.renamePlaylist(*current);
        });
        renamePublished_ = true;
    } else if (std::exchange(renamePublished_, false)) {
        parts_.focusedValues.withdraw(this, name);
    }
}

void SessionWindow::applyAlert() {
    if (state_.alertMessage) {
        alert_.show(*this, *state_.alertMessage);
    } else {
        alert_.drop();
    }
}

void SessionWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!watchingWindow_) {
        watchingWindow_ = true;
        window()->installEventFilter(this);
        if (window()->isActiveWindow()) assignInitialFocus();
    }
}

void SessionWindow::fitSidebar() {
    if (sidebar_ == nullptr) return;
    const int wanted = sidebar_->sizeHint().width();
    sidebarColumn_->setFixedWidth(SessionWindowState::sidebarColumnWidth(wanted, width()) + SessionWindowState::inset);
}

void SessionWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitSidebar();
}

bool SessionWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::WindowActivate) assignInitialFocus();
    if (watched == sidebar_ && event->type() == QEvent::LayoutRequest) fitSidebar();
    if (watched == sidebarColumn_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // Qt repaints what lies under the column as it moves; the panel reaches above it.
        const QRect column = sidebarColumn_->geometry();
        const QPoint old = event->type() == QEvent::Move ? static_cast<QMoveEvent*>(event)->oldPos() : column.topLeft();
        for (const QPoint top : {old, column.topLeft()}) update(QRect(top.x(), top.y() - panelReach, column.width(), panelReach));
    }
    return QWidget::eventFilter(watched, event);
}

void SessionWindow::assignInitialFocus() {
    if (std::exchange(assignedInitialFocus_, true)) return;
    focusSearch();
}

void SessionWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SessionBackground::paint(painter, rect(), state_.background);
    if (sidebarColumn_->isVisible()) {
        // The panel starts 12 into the leading inset, reaches 12 above the sidebar and stops 12
        // above the column's bottom.
        const QRect column(sidebarColumn_->mapTo(this, QPoint(0, 0)), sidebarColumn_->size());
        tamsel::fillRounded(painter, QRectF(column).adjusted(12, -panelReach, 0, -12), 24, sidebarPanel);
    }
}

}  // namespace lorvane
