// The tab buttons and their divider.
#include "Lorvane/sidebar/SidebarTabs.h"

#include <QHBoxLayout>

#include <algorithm>

#include "Lorvane/sidebar/SidebarContentState.h"
#include "Lorvane/views/NavigationTitles.h"
#include "Lorvane/views/SessionSeparator.h"

namespace lorvane {

namespace {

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
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    for (SidebarSection section : SidebarContentState::tabOrder()) {
        if (section == SidebarSection::liked) {
            divider_ = new QWidget(this);
            divider_->setFixedSize(1, 16);
            auto* line = new QHBoxLayout(divider_);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(new SessionSeparator(true, 0.5, divider_));
            divider_->setAccessibleName(QString());
            row->addWidget(divider_, 0, Qt::AlignVCenter);
        }
        auto* button = new SidebarTabButton(symbolOf(section), this);
        button->setToolTip(title(section));
        button->setAccessibleName(title(section));
        button->setObjectName(QStringLiteral("sidebar.") + QString::fromUtf8(rawValue(section).data(),
                                                                             int(rawValue(section).size())));
        connect(button, &QAbstractButton::clicked, this, [this, section] { emit chosen(section); });
        row->addWidget(button);
        buttons_.push_back(button);
    }
    row->addStretch(1);
}

SidebarTabButton& SidebarTabs::button(SidebarSection section) {
    const auto& order = SidebarContentState::tabOrder();
    return *buttons_[std::size_t(std::find(order.begin(), order.end(), section) - order.begin())];
}

void SidebarTabs::setSelected(SidebarSection section) {
    const auto& order = SidebarContentState::tabOrder();
    for (std::size_t i = 0; i < order.size(); ++i) buttons_[i]->setSelected(order[i] == section);
}

}  // namespace lorvane
