// The tab buttons and their divider.
#include "Lorvane/views/TextScale.h"
#include "Lorvane/sidebar/SidebarTabs.h"

#include <QHBoxLayout>

#include <QEvent>

#include <algorithm>
#include <cmath>

#include "Lorvane/sidebar/SidebarContentState.h"
#include "Lorvane/sidebar/SidebarRowLayout.h"
#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/NavigationTitles.h"
#include "Lorvane/views/SessionSeparator.h"

namespace lorvane {

namespace {

// Builds one button per section and arranges them on one line, or on two when the width is too
// small. The constructor fills two row layouts parted by a divider, and arrange then picks
// direction, side and height, again on each resize and when the font follower calls. Buttons are
// stored in tab order, so an index in that order finds its button. A click only emits the chosen
// section; the highlight moves through setSelected.
constexpr int tabSpacing = 16;
constexpr double buttonSide = 32;

QString symbolOf(SidebarSection section) {
    switch (section) {
    case SidebarSection::playlists: return QStringLiteral("music.note.list");
    case SidebarSection::queue: return QStringLiteral("text.line.first.and.arrowtriangle.forward");
    case SidebarSection::history: return QStringLiteral("clock.arrow.circlepath");
    case SidebarSection::liked: return QStringLiteral("hand.thumbsup");
    case SidebarSection::resting: return QStringLiteral("moon");
    case SidebarSection::disliked: return QStringLiteral("hand.thumbsdown");
    }
    return {};
}

}  // namespace

SidebarTabs::SidebarTabs(QWidget* parent) : QWidget(parent) {
    outer_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(tabSpacing);
    QHBoxLayout* row = nullptr;
    const auto newRow = [this, &row] {
        row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(tabSpacing);
        outer_->addLayout(row);
        outer_->setAlignment(row, Qt::AlignLeft | Qt::AlignVCenter);
    };
    newRow();
    for (SidebarSection section : SidebarContentState::tabOrder()) {
        // The liked section opens the second row. It must be in the tab order, since the divider
        // is created only here and arrange uses it without a check.
        if (section == SidebarSection::liked) {
            divider_ = new QWidget(this);
            divider_->setFixedSize(1, 16);
            auto* line = new QHBoxLayout(divider_);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(new SessionSeparator(true, 0.5, divider_));
            divider_->setAccessibleName(QString());
            outer_->addWidget(divider_, 0, Qt::AlignVCenter);
            newRow();
        }
        auto* button = new SidebarTabButton(symbolOf(section), this);
        button->setAccessibleName(title(section));
        button->setObjectName(QStringLiteral("sidebar.") + QString::fromUtf8(rawValue(section).data(),
                                                                             int(rawValue(section).size())));
        connect(button, &QAbstractButton::clicked, this, [this, section] { emit chosen(section); });
        row->addWidget(button);
        buttons_.push_back(button);
    }
    outer_->addStretch(1);
    // Has to follow the loop, because it counts the buttons and measures the divider.
    arrange();
    FontFollower::follow(this, [this] { arrange(); });
}

void SidebarTabs::arrange() {
    const double scale = TextScale::of(*this);
    const double full = std::max(buttonSide, std::round(buttonSide * scale));
    double side = full;
    const auto count = double(buttons_.size());
    // The divider adds one gap to those between the buttons, so there are as many gaps as buttons:
    // six of 32 need 192 + 96 + 1 = 289. A width of zero counts as fitting.
    const bool fits = width() <= 0 || count * side + count * tabSpacing + divider_->width() <= width();
    // Half the buttons share each line. With six at scale 1.5 the full side is 48; a width of 160
    // leaves (160 - 32) / 3, rounded down to 42. The side never goes below 32.
    if (!fits) side = std::min(side, std::floor((width() - (count / 2 - 1) * tabSpacing) / (count / 2)));
    for (SidebarTabButton* button : buttons_) button->setSide(int(std::max(buttonSide, side)));
    outer_->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    divider_->setVisible(fits);
    // Each line keeps the full buttons' height when narrower buttons are all the width leaves, so
    // a narrower strip is never shorter: were it, the sidebar's scroll area would find it fits
    // once its scroll bar took the room, drop the bar, find it no longer fits, and so on for ever.
    setFixedHeight(int(fits ? full : 2 * full + tabSpacing));
}

QSize SidebarTabs::minimumSizeHint() const {
    const auto perLine = int(buttons_.size() / 2);
    // The width of the two-line form at the smallest side, the narrowest arrange can produce: six
    // buttons give 3 * 32 + 2 * 16 = 128.
    return {perLine * int(buttonSide) + (perLine - 1) * tabSpacing, QWidget::minimumSizeHint().height()};
}

void SidebarTabs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The result depends on the width and not the height, so the resize that setting a new height
    // causes ends in the same arrangement.
    arrange();
}

SidebarTabButton& SidebarTabs::button(SidebarSection section) {
    const auto& order = SidebarContentState::tabOrder();
    // The section must be in the tab order: a missing one would give an index past the last
    // button.
    return *buttons_[std::size_t(std::find(order.begin(), order.end(), section) - order.begin())];
}

void SidebarTabs::setSelected(SidebarSection section) {
    const auto& order = SidebarContentState::tabOrder();
    for (std::size_t i = 0; i < order.size(); ++i) buttons_[i]->setSelected(order[i] == section);
}

}  // namespace lorvane
