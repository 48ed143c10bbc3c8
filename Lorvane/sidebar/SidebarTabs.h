// The strip of six symbol buttons that chooses the sidebar's list: playlists, up next and
// history, a divider, then liked, resting and disliked. The choice is the navigation model's.
#pragma once

#include <QWidget>

#include <vector>

#include "Lorvane/sidebar/SidebarTabButton.h"
#include "LorvaneCore/navigation/SidebarSection.h"

namespace lorvane {

class SidebarTabs final : public QWidget {
    Q_OBJECT

public:
    explicit SidebarTabs(QWidget* parent = nullptr);

    void setSelected(SidebarSection section);
    SidebarTabButton& button(SidebarSection section);
    // The buttons in their order on screen.
    const std::vector<SidebarTabButton*>& buttons() const { return buttons_; }
    QWidget& divider() { return *divider_; }

signals:
    void chosen(SidebarSection section);

private:
    std::vector<SidebarTabButton*> buttons_;
    QWidget* divider_ = nullptr;
};

}  // namespace lorvane
