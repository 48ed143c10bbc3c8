// The General pane: the "Appearance" group with the window-background choice, nothing else.
#pragma once

#include <QWidget>

namespace lorvane {

class PreferencesAppearance;
class PreferencesHost;
class UserData;

class GeneralPane final : public QWidget {
    Q_OBJECT
public:
    GeneralPane(PreferencesHost& host, UserData& userData, QWidget* parent = nullptr);

    void refresh();
    PreferencesAppearance* appearance() const { return appearance_; }

private:
    PreferencesAppearance* appearance_;
};

}  // namespace lorvane
