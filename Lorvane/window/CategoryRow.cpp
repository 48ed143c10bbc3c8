// The category row's buttons follow the open page; a button is made once per category and shown
// while its category is visible.
#include "Lorvane/window/CategoryRow.h"

#include "Lorvane/views/KeyRegion.h"

#include "Lorvane/views/Localized.h"
#include "Lorvane/views/NavigationTitles.h"
#include "Lorvane/views/ScrollReveal.h"
#include "Lorvane/window/SessionWindowState.h"

#include "TamselUI/BrandFocusRing.h"

#include <QEvent>
#include <QFocusEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace lorvane {

CategoryRow::CategoryRow(Parts parts, QWidget* parent) : QWidget(parent), parts_(parts) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(SessionWindowState::inset, 0, SessionWindowState::inset, 0);
    layout->setSpacing(16);
    toggle_ = new SourceNavigationButton(tr("Toggle sidebar"), QStringLiteral("sidebar.left"), 32, this);
    layout->addWidget(toggle_);
    new tamsel::BrandFocusRing(toggle_, tamsel::RingShape::capsule);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget(scroll);
    strip->setAutoFillBackground(false);
    categories_ = new ChipRowLayout(16, strip);
    for (const BrowseCategory category : allBrowseCategories) {
        auto* button = new SessionButton(title(category), SessionButton::Style::category, {}, strip);
        button->installEventFilter(this);
        KeyRegion::identify(*button, QStringLiteral("category/%1").arg(int(category)));
        connect(button, &QAbstractButton::clicked, this, [this, category] { parts_.navigation.openBrowse(category); });
        buttons_.emplace_back(category, button);
    }
    explore_ = new SessionButton(tr("Explore"), SessionButton::Style::category,
                                 {.symbol = QStringLiteral("globe")}, strip);
    explore_->setToolTip(tr("Explore Apple Music"));
    explore_->installEventFilter(this);
    connect(explore_, &QAbstractButton::clicked, this, [this] { parts_.model.openExplore(); });
    scroll->setWidget(strip);
    // The row lies on the window's backdrop: neither the scroll area nor its strip paints.
    strip->setAutoFillBackground(false);
    QPalette clear = scroll->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    scroll->setPalette(clear);
    scroll_ = scroll;
    strip_ = strip;
    // The chips grow with their text; the row's height follows whenever the strip lays out again.
    strip->installEventFilter(this);
    // The viewport's own resize: the scroll area's arrives before its viewport takes the new width.
    scroll->viewport()->installEventFilter(this);
    fitStrip();
    layout->addWidget(scroll, 1);

    connect(toggle_, &QAbstractButton::clicked, this,
            [this] { parts_.navigation.setSidebarVisible(!parts_.navigation.sidebarVisible()); });
    connect(&parts_.navigation, &Navigation::sidebarVisibleChanged, this, [this] { coalesced_.schedule(); });
    connect(&parts_.navigation.page(), &OpenPage::selectedCategoryChanged, this, [this] { coalesced_.schedule(); });
    connect(&parts_.search, &Search::searchTermChanged, this, [this] { coalesced_.schedule(); });
    connect(&parts_.model, &SessionWindowModel::changed, this, [this] { coalesced_.schedule(); });
    refresh();
}

void CategoryRow::fitStrip() {
    // The chips keep one line, however large their text: wider than the row (a larger type size
    // in a narrow window) they scroll sideways rather than take a second line from the page.
    const QSize line = categories_->sizeHint();
    strip_->setMinimumWidth(line.width());
    scroll_->setFixedHeight(std::max(32, line.height()));
}

bool CategoryRow::eventFilter(QObject* watched, QEvent* event) {
    // The chips are watched from their making, before the strip's scroll area is there.
    if (scroll_ == nullptr) return QWidget::eventFilter(watched, event);
    if (watched == strip_ && event->type() == QEvent::LayoutRequest) fitStrip();
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) fitStrip();
    // A chip that takes the focus out of view (Tab from the header) is scrolled into it.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() && watched->parent() == strip_ &&
        ScrollReveal::follows(static_cast<QFocusEvent*>(event)->reason())) {
        scroll_->ensureWidgetVisible(static_cast<QWidget*>(watched), 0, 0);
    }
    // The wheel over a strip wider than the row scrolls it sideways: it has nothing to scroll up
    // or down, and a mouse without a sideways wheel reaches the chips out of view.
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        QScrollBar* bar = scroll_->horizontalScrollBar();
        const QPoint delta = wheel->angleDelta();
        if (bar->maximum() > 0 && delta.y() != 0 && delta.x() == 0) {
            bar->setValue(bar->value() - delta.y() * bar->singleStep() * 3 / 120);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::vector<SessionButton*> CategoryRow::categoryButtons() const {
    std::vector<SessionButton*> shown;
    for (int index = 0; index < categories_->count(); ++index) {
        auto* button = qobject_cast<SessionButton*>(categories_->itemAt(index)->widget());
        if (button != nullptr && button != explore_ && !button->isHidden()) shown.push_back(button);
    }
    return shown;
}

void CategoryRow::refresh() {
    coalesced_.done();
    const CategoryRowState previous = std::exchange(
        state_, CategoryRowState::of(parts_.search.searchTerm().has_value(), parts_.navigation.page().selectedCategory(),
                                     parts_.model.isExploring(), parts_.navigation.sidebarVisible()));
    toggle_->setSelected(state_.sidebarShown);
    toggle_->setAccessibleDescription(state_.sidebarValue);
    const auto sameCategories = [](const CategoryRowState& a, const CategoryRowState& b) {
        return std::ranges::equal(a.categories, b.categories,
                                  [](const auto& x, const auto& y) { return x.category == y.category; });
    };
    // A page switch mostly moves the selection: the row is laid out again only when the set of
    // categories changes, as hiding and showing every button costs a relayout of the header.
    if (!built_ || !sameCategories(previous, state_)) {
        built_ = true;
        while (categories_->count() > 0) delete categories_->takeAt(0);
        for (auto& [category, button] : buttons_) {
            const bool shown = std::ranges::any_of(
                state_.categories, [&](const CategoryRowState::Category& entry) { return entry.category == category; });
            if (!shown) button->hide();
        }
        for (const CategoryRowState::Category& shown : state_.categories) {
            categories_->addWidget(buttonOf(shown.category));
            buttonOf(shown.category)->show();
        }
        categories_->addWidget(explore_);
        // Tab goes through the chips in the order they are shown, not the order they were made.
        QWidget* previousChip = nullptr;
        for (const CategoryRowState::Category& shown : state_.categories) {
            if (previousChip != nullptr) QWidget::setTabOrder(previousChip, buttonOf(shown.category));
            previousChip = buttonOf(shown.category);
        }
        if (previousChip != nullptr) QWidget::setTabOrder(previousChip, explore_);
    }
    for (const CategoryRowState::Category& shown : state_.categories) buttonOf(shown.category)->setChosen(shown.selected);
    explore_->setChosen(state_.exploreSelected);
}

SessionButton* CategoryRow::buttonOf(BrowseCategory category) const {
    return std::ranges::find_if(buttons_, [&](const auto& entry) { return entry.first == category; })->second;
}

}  // namespace lorvane
