// Autostart desktop entry reading and writing.
#include "TamselUI/LoginItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace tamsel {

// Keeps a desktop entry file as the record of whether the program starts at login. The
// constructor, refresh() and setEnabled() all read the state back from that file, so enabled_ is a
// cache of it and setStatus() signals its changes. The first read happens in the initializer list
// through entryPath_, which must therefore be declared before enabled_ in the class.
LoginItem::LoginItem(QString entryPath, QString programPath, QString applicationName,
                     lorvane::Log log, QObject* parent)
    : QObject(parent), entryPath_(std::move(entryPath)), programPath_(std::move(programPath)),
      applicationName_(std::move(applicationName)), log_(std::move(log)),
      enabled_(readStatus()) {}

QString LoginItem::defaultEntryPath(const QString& bundleIdentifier) {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME falls back to .config in the home directory.
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return config + QStringLiteral("/autostart/") + bundleIdentifier + QStringLiteral(".desktop");
}

// Only the Hidden key of the main group counts: text without Hidden=true there, even empty text,
// reads as enabled.
bool LoginItem::entryEnables(const QString& entryText) {
    bool inMainGroup = false;
    for (const QString& raw : entryText.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header ends the main group, so a Hidden key in a later group has no
            // effect.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup) {
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed() == QLatin1String("Hidden") &&
            line.mid(equals + 1).trimmed() == QLatin1String("true")) {
            return false;
        }
    }
    return true;
}

QString LoginItem::execArgument(const QString& programPath) {
    QString escaped;
    bool needsQuotes = false;
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            // The $ in /opt/a$b becomes \$ here and \\$ after the backslash doubling below, and
            // the whole argument is then put in quotes.
            escaped += QLatin1Char('\\');
            needsQuotes = true;
        } else if (c.isSpace() || QStringLiteral("'><~|&;*?#()").contains(c)) {
            needsQuotes = true;
        }
        escaped += c;
    }
    // Field codes start with a percent sign, so a literal one is doubled.
    escaped.replace(QLatin1String("%"), QLatin1String("%%"));
    // Inside the file's string value a backslash itself is escaped once more.
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return needsQuotes ? QLatin1Char('"') + escaped + QLatin1Char('"') : escaped;
}

QString LoginItem::entryText() const {
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=") + applicationName_ +
           QStringLiteral("\nExec=") + execArgument(programPath_) +
           QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
}

bool LoginItem::readStatus() const {
    QFile file(entryPath_);
    // A missing or unreadable file counts as disabled.
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    return entryEnables(QString::fromUtf8(file.readAll()));
}

void LoginItem::setEnabled(bool on) {
    QString failure;
    if (on) {
        QDir().mkpath(QFileInfo(entryPath_).absolutePath());
        // QSaveFile replaces the entry only on commit(), so a failed write leaves the earlier file
        // in place.
        QSaveFile file(entryPath_);
        if (!file.open(QIODevice::WriteOnly) || file.write(entryText().toUtf8()) < 0 ||
            !file.commit()) {
            failure = file.errorString();
        }
    } else if (QFile::exists(entryPath_)) {
        QFile file(entryPath_);
        if (!file.remove()) {
            failure = file.errorString();
        }
    }
    if (!failure.isEmpty()) {
        const std::string description = failure.toStdString();
        log_.error("login item change failed: %{public}s", description);
    }
    // The file is read again even after a failure, so enabled_ shows what is on disk rather than
    // what was asked.
    refresh();
}

void LoginItem::refresh() { setStatus(readStatus()); }

void LoginItem::setStatus(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        emit enabledChanged(enabled_);
    }
}

}  // namespace tamsel
