// The strip of six symbol buttons that chooses the sidebar's list: playlists, up next and
// history, a divider, then liked, resting and disliked. The choice is the navigation model's.
// The buttons grow with the text; when six no longer fit the width, the three taste tabs go on a
// second line under the three list tabs.
#pragma once

#include <QBoxLayout>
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
    bool isStacked() const { return outer_->direction() == QBoxLayout::TopToBottom; }
    // As narrow as three of the smallest buttons: the width the strip has now is not its least,
    // or a sidebar could never become narrower than it once was.
    QSize minimumSizeHint() const override;

signals:
    void chosen(SidebarSection section);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sizes the buttons for the text size and sets them on one or two lines for the width.
    void arrange();

    QBoxLayout* outer_ = nullptr;
    std::vector<SidebarTabButton*> buttons_;
    QWidget* divider_ = nullptr;
};

}  // namespace lorvane
