// The content of the application's main window: the now-playing bar, the header and category rows,
// the sidebar beside the page, the import bar and the status line over the themed background; the
// error alert; the window's focused commands ("Search", "Rename playlist") and its key rules.
#pragma once

#include <QObject>

#include "Lorvane/views/CoalescedRefresh.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/navigation/Search.h"
#include "Lorvane/views/Announcer.h"
#include "Lorvane/views/FocusedValues.h"
#include "Lorvane/views/SessionErrorAlert.h"
#include "Lorvane/views/TurnQueue.h"
#include "Lorvane/pages/ImportStageAnnouncer.h"
#include "Lorvane/window/CategoryRow.h"
#include "Lorvane/window/HeaderRow.h"
#include "Lorvane/window/SessionWindowModel.h"
#include "Lorvane/window/SessionWindowState.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <memory>

namespace lorvane {

class ArrowFocusNavigation;

class SessionWindow final : public QWidget {
    Q_OBJECT
public:
    using Slot = std::function<QWidget*(QWidget* parent)>;

    struct Parts {
        Navigation& navigation;
        Search& search;
        SessionWindowModel& model;
        FocusedValues& focusedValues;
        async::Executor& executor;
        async::ContinuousClock& clock;
        // The screens of the window's slots; empty gives a plain stand-in.
        Slot nowPlayingBar{};
        Slot sidebar{};
        Slot page{};
        Slot importBar{};
        // The preferences window; true opens it on the Apple Music pane.
        std::function<void(bool musicPane)> openSettings = [](bool) {};
        // Opens the rename sheet for a playlist; empty while there is no sheet to open.
        std::function<void(const LocalPlaylist&)> renamePlaylist{};
        // Where the import's stages and outcome are spoken; none: an accessibility alert raised
        // by the window itself.
        Announcer* announcer = nullptr;
        // Where the sidebar and the page (and the import bar below it) are built, each a step after
        // the window's frame; none: with the frame.
        TurnQueue* turns = nullptr;
    };

    explicit SessionWindow(Parts parts, QWidget* parent = nullptr);
    ~SessionWindow() override;

    HeaderRow& header() { return *header_; }
    CategoryRow& categories() { return *categories_; }
    CatalogSearchField& searchField() { return header_->searchField(); }
    QWidget& sidebarColumn() { return *sidebarColumn_; }
    QWidget& pageArea() { return *page_; }
    QWidget& importBar() { return *importBar_; }
    QLabel& statusLine() { return *statusLine_; }
    QMessageBox* alert() const { return alert_.alert(); }
    const SessionWindowState& state() const { return state_; }

    // Focuses the search field (the "Search" command).
    void focusSearch();
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildSidebar(QScrollArea* scroll);
    void buildPage(QWidget* area);
    void addImportBar();
    void fitSidebar();
    void applyAlert();
    void publishRename();
    void assignInitialFocus();

    Parts parts_;
    HeaderRow* header_;
    CategoryRow* categories_;
    QWidget* sidebarColumn_;
    // The steps of a window given no turns, each run as it is added.
    TurnQueue atOnce_{TurnQueue::Pace::atOnce};
    // Each none until its step has run (the import bar with the page's).
    QWidget* sidebar_ = nullptr;
    QWidget* page_ = nullptr;
    QWidget* importBar_ = nullptr;
    QLabel* statusLine_ = nullptr;
    // "OK" clears the message; the refresh then finds no alert.
    SessionErrorAlert alert_{[this] { parts_.model.clearErrorMessage(); }};
    ArrowFocusNavigation* arrows_;
    SessionWindowState state_;
    std::optional<AppBackground> appliedTheme_;
    bool wasHome_ = true;
    bool assignedInitialFocus_ = false;
    bool watchingWindow_ = false;
    CoalescedRefresh coalesced_{this, [this] { refresh(); }};
    bool renamePublished_ = false;
    std::unique_ptr<AccessibleAnnouncer> ownAnnouncer_{};
    std::unique_ptr<ImportStageAnnouncer> importAnnouncer_{};
};

}  // namespace lorvane
