// The category row: the sidebar toggle, the browse categories in a row that scrolls sideways, and
// Explore.
#pragma once

#include <QObject>

#include "Lorvane/views/CoalescedRefresh.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/navigation/Search.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/window/CategoryRowState.h"
#include "Lorvane/window/SessionWindowModel.h"
#include "Lorvane/window/SourceNavigationButton.h"

#include <QHBoxLayout>

#include "Lorvane/window/ChipRowLayout.h"
#include <QScrollArea>
#include <QWidget>

#include <vector>

namespace lorvane {

// Keeps one button per browse category for its whole life and shows a changing subset of them.
// Changes in the navigation, the open page, the search and the model schedule coalesced_, whose
// callback runs refresh(); that computes a new state_ and applies it to the buttons. fitStrip()
// then keeps the scrolling strip as wide as its chips need.
class CategoryRow final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        Navigation& navigation;
        Search& search;
        SessionWindowModel& model;
    };

    explicit CategoryRow(Parts parts, QWidget* parent = nullptr);

    SourceNavigationButton& sidebarToggle() { return *toggle_; }
    SessionButton& explore() { return *explore_; }
    // The category buttons in row order.
    std::vector<SessionButton*> categoryButtons() const;
    const CategoryRowState& state() const { return state_; }

    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitStrip();
    // Null until the constructor has built the strip; eventFilter() tests it, as the chips are
    // watched earlier.
    QScrollArea* scroll_ = nullptr;
    QWidget* strip_ = nullptr;
    SessionButton* buttonOf(BrowseCategory category) const;

    Parts parts_;
    SourceNavigationButton* toggle_;
    ChipRowLayout* categories_;
    SessionButton* explore_;
    std::vector<std::pair<BrowseCategory, SessionButton*>> buttons_;
    CategoryRowState state_;
    // False until the first refresh(), which has to fill the layout whatever the previous state
    // was.
    bool built_ = false;
    CoalescedRefresh coalesced_{this, [this] { refresh(); }};
};

}  // namespace lorvane
