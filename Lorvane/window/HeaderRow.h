// The header row under the now-playing bar: Back, Forward, Home, the catalog search field, and the
// window's two tool buttons, "Sync library" and "Settings".
#pragma once

#include <QObject>

#include "Lorvane/views/CoalescedRefresh.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/window/CatalogSearchField.h"
#include "Lorvane/window/HeaderState.h"
#include "Lorvane/window/SourceNavigationButton.h"

#include <QWidget>

#include <functional>

namespace lorvane {

class HeaderRow final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // The preferences window; `musicPane` true opens it on the Apple Music pane.
        std::function<void(bool musicPane)> openSettings = [](bool) {};
    };

    HeaderRow(CatalogSearchField::Parts parts, Actions actions, QWidget* dropdownHost, QWidget* parent = nullptr);

    SourceNavigationButton& back() { return *back_; }
    SourceNavigationButton& forward() { return *forward_; }
    SourceNavigationButton& home() { return *home_; }
    SourceNavigationButton& sync() { return *sync_; }
    SourceNavigationButton& settings() { return *settings_; }
    CatalogSearchField& searchField() { return *searchField_; }
    HeaderState state() const { return state_; }

    void refresh();

private:

    CatalogSearchField::Parts parts_;
    Actions actions_;
    SourceNavigationButton* back_;
    SourceNavigationButton* forward_;
    SourceNavigationButton* home_;
    CatalogSearchField* searchField_;
    SourceNavigationButton* sync_;
    SourceNavigationButton* settings_;
    HeaderState state_;
    CoalescedRefresh coalesced_{this, [this] { refresh(); }};
};

}  // namespace lorvane
