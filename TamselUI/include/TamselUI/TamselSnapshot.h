// Support for staged screenshots: whether this run is one ("--snapshot-" arguments), the value
// after an argument, window titles, and a borderless window that shows one kit surface at twice
// its size and ignores clicks, keys and scrolling while it is captured.
#pragma once

#include <filesystem>
#include <string>

#include "Platform/defaults/Defaults.h"

#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace tamsel {

// A borderless window that can be key and drops button, key and wheel events.
class KeyableWindow final : public QWidget {
    Q_OBJECT
public:
    explicit KeyableWindow(QWidget* surface);

    QWidget* surface() const { return surface_; }
    // Whether the window drops an event of this type instead of dispatching it.
    static bool drops(QEvent::Type type);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* surface_;
};

class TamselSnapshot final {
public:
    enum class Surface { menu, welcome };

    static bool isActive(const QStringList& arguments);
    static std::optional<QString> value(const QStringList& arguments, const QString& name);
    static QString title(const QString& name);
    // The defaults suite `suiteName` in `preferencesFolder`, emptied, so a snapshot run starts
    // from a known state; other suites are not touched.
    static lorvane::platform::Defaults cleanDefaults(const std::filesystem::path& preferencesFolder,
                                                     const std::string& suiteName);
    // The screen to centre on: the highest scale factor, the earlier one on a tie; -1 for none.
    static int chosenScreen(const QList<qreal>& scaleFactors);
    static int cornerRadius(Surface surface) { return surface == Surface::welcome ? 26 : 16; }

    // Shows the content in a new snapshot window at twice its fitting size, replacing (and
    // closing) the window shown before.
    KeyableWindow* show(QWidget* content, const QString& name, Surface surface);
    KeyableWindow* current() const { return current_; }

private:
    QPointer<KeyableWindow> current_;
};

}  // namespace tamsel
