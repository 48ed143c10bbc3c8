// The selected preferences pane, shared by the window and everything that opens it; it starts on
// General at each launch and is never stored.
#pragma once

#include "Lorvane/preferences/PreferencesPaneID.h"

#include <QObject>

namespace lorvane {

class PreferencesNavigation final : public QObject {
    Q_OBJECT
public:
    explicit PreferencesNavigation(QObject* parent = nullptr) : QObject(parent) {}

    PreferencesPaneID pane() const { return pane_; }
    void setPane(PreferencesPaneID pane) {
        if (pane_ == pane) return;
        pane_ = pane;
        emit paneChanged();
    }

signals:
    void paneChanged();

private:
    PreferencesPaneID pane_ = PreferencesPaneID::general;
};

}  // namespace lorvane
