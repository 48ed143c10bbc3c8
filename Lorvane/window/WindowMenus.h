// The main window's menu bar built from the menu table: the actions with their keys, their
// enablement following what the focused window offers, and the Space rule.
#pragma once

#include <QObject>

#include "Lorvane/views/FocusedValues.h"
#include "Lorvane/window/WindowCommands.h"

#include <QAction>
#include <QMenuBar>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

namespace lorvane {

class SpaceKeyRule;

class WindowMenus final : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openSettings = [] {};
        std::function<void()> togglePlayPause = [] {};
        std::function<void()> nextTrack = [] {};
        std::function<void()> previousTrack = [] {};
        // Ends the application; the termination steps follow.
        std::function<void()> quit{};
    };

    // Fills `menuBar`; `scope` is the window content that publishes the window's commands, asked
    // when its window is active and nothing inside has the focus.
    WindowMenus(QMenuBar& menuBar, QWidget& scope, FocusedValues& focusedValues, Actions actions,
                QObject* parent = nullptr);
    ~WindowMenus() override;

    QAction* action(WindowCommand::Id id) const { return actions_.at(id); }
    WindowCommands::Offers offers() const;
    void refresh();

private:
    const QWidget* from() const;
    void perform(WindowCommand::Id id);

    QPointer<QWidget> scope_;
    FocusedValues& focusedValues_;
    Actions handlers_;
    std::map<WindowCommand::Id, QAction*> actions_;
    SpaceKeyRule* spaceRule_;
};

}  // namespace lorvane
