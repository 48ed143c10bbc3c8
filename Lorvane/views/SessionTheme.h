// Installs a window background's accent palette for a widget and everything below it, and tints
// the platform's own controls there with the accent. Views find the palette by walking up their
// parents; outside any theme they get the palette of no background.
#pragma once

#include "Lorvane/views/SessionAccentPalette.h"

#include <QObject>
#include <QWidget>

namespace lorvane {

class SessionTheme final : public QObject {
    Q_OBJECT
public:
    // Installs or replaces the theme on `root`, and repaints everything below it.
    static void apply(QWidget* root, AppBackground background);
    static SessionAccentPalette paletteOf(const QWidget* widget);

private:
    explicit SessionTheme(QWidget* root);

    SessionAccentPalette palette_;
};

}  // namespace lorvane
