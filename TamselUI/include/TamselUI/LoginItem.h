// The application's open-at-login setting, kept as a desktop entry in the user's autostart
// folder: on while the entry exists and is not marked hidden. A refused change is logged and
// absorbed; the state always follows what the folder holds afterwards.
#pragma once

#include "LorvaneCore/foundation/Log.h"

#include <QObject>
#include <QString>

namespace tamsel {

class LoginItem final : public QObject {
    Q_OBJECT
public:
    // `entryPath` is the desktop entry's file (for the application
    // "$XDG_CONFIG_HOME/autostart/org.lorvane.Lorvane.desktop"); `programPath` the absolute path
    // the entry starts. Reads the current state at once.
    LoginItem(QString entryPath, QString programPath, QString applicationName, lorvane::Log log,
              QObject* parent = nullptr);

    // The entry for a bundle identifier under the user's configuration folder.
    static QString defaultEntryPath(const QString& bundleIdentifier);

    bool enabled() const { return enabled_; }
    bool isEnabled() const { return enabled_; }
    // Writes or removes the entry even when the state already matches, then reads it back.
    void setEnabled(bool on);
    void refresh();

    // Whether an entry's text turns the item on (present and not "Hidden=true").
    static bool entryEnables(const QString& entryText);
    // The program path quoted for an "Exec=" line.
    static QString execArgument(const QString& programPath);

signals:
    void enabledChanged(bool enabled);

private:
    bool readStatus() const;
    QString entryText() const;
    void setStatus(bool enabled);

    QString entryPath_;
    QString programPath_;
    QString applicationName_;
    lorvane::Log log_;
    bool enabled_ = false;
};

}  // namespace tamsel
