// Values a window hands down to every view in it (appearance, reduce motion, type size, brand,
// keyboard use, the update source, the size report of a fixed window), installed on a widget and
// found by walking up the parent chain: nothing global.
#pragma once

#include "TamselUI/ColorScheme.h"
#include "TamselUI/TamselBrand.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace tamsel {

class UpdateNotifier;

// The scheme the desktop's palette is in: dark when its window colour is dark; light without an
// application object.
ColorScheme desktopColorScheme();

// The one source of a view's colour scheme: the desktop's unless a window installs its own (the
// main window's design system is dark).
struct Environment {
    ColorScheme colorScheme = desktopColorScheme();
    bool reduceMotion = false;
    double typeScale = 1.0;
    std::optional<TamselBrand> brand{};
    // Whether a key has been pressed in the window; focus rings show only then.
    bool keyboardUsed = false;
    QPointer<UpdateNotifier> updateNotifier{};
    // Where content that measures itself reports the size it needs; absent outside a fixed window.
    std::function<void(QSizeF)> fixedWindowSizeReport{};
    // Opens a link (the default browser for a web page); absent means the desktop's handler.
    std::function<void(const QUrl&)> openURL{};
};

// Opens a link through the environment's action, or the desktop's handler when none is set.
void openURL(const Environment& environment, const QUrl& url);

class EnvironmentHost final : public QObject {
    Q_OBJECT
public:
    // Installs (or replaces) the values for `root` and everything below it, then tells every
    // kit widget below to take them up. A window root in a scheme other than the desktop's also
    // takes that scheme's palette and paints its window background, so whatever sits in it reads
    // against the right backdrop.
    static void install(QWidget* root, Environment values);
    // Changes the values installed on `root` (installing the defaults first when none are).
    static void change(QWidget* root, const std::function<void(Environment&)>& edit);
    // The same, leaving a window root's palette as its own code set it: for values that restyle
    // nothing there (the keyboard-use flag, the scheme a sheet that draws its own ground is in).
    static void changeKeepingPalette(QWidget* root, const std::function<void(Environment&)>& edit);
    // The values of the nearest host up the parent chain; the defaults when there is none.
    static Environment of(const QWidget* widget);

private:
    explicit EnvironmentHost(QWidget* root);
    static EnvironmentHost* on(const QWidget* widget);
    static void place(QWidget* root, Environment values, bool restyle);
    static void broadcast(QWidget* root);
    static void applyScheme(QWidget* root, ColorScheme scheme);

    Environment values_;
};

// A widget of the kit: it restyles itself when it gains a parent, when it is shown and when the
// values above it change.
class KitWidget : public QWidget {
    Q_OBJECT
public:
    explicit KitWidget(QWidget* parent = nullptr);

    Environment environment() const { return EnvironmentHost::of(this); }
    // Called whenever the environment may have changed; restyle from environment() here.
    virtual void environmentChanged() {}

protected:
    bool event(QEvent* event) override;
};

}  // namespace tamsel
