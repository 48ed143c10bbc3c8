// The listening-history switch with its notes, inside the Apple Music pane. The switch only asks
// the host to change the setting; what it shows always comes back from the stored settings.
#pragma once

#include <QWidget>

namespace tamsel {
class PreferencesNote;
class PreferencesToggleRow;
}  // namespace tamsel

namespace lorvane {

class PreferencesHost;
class UserData;

class ListeningHistoryPreference final : public QWidget {
    Q_OBJECT
public:
    ListeningHistoryPreference(PreferencesHost& host, UserData& userData, QWidget* parent = nullptr);

    void refresh();
    tamsel::PreferencesToggleRow* toggleRow() const { return toggle_; }
    tamsel::PreferencesNote* sandboxNote() const { return sandboxNote_; }

private:
    PreferencesHost& host_;
    UserData& userData_;
    tamsel::PreferencesToggleRow* toggle_;
    tamsel::PreferencesNote* sandboxNote_;
};

}  // namespace lorvane
