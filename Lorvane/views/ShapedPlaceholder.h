// What an empty line edit without focus shows: its placeholder, placed and drawn as QLineEdit
// draws it, but from the window's shaped lines and with its elided text kept, so painting the
// field again (every page switch does) shapes and measures nothing.
#pragma once

#include <QFont>
#include <QString>

#include <optional>

class QLineEdit;
class QPainter;
class QStyleOptionFrame;

namespace lorvane {

class ShapedPlaceholder {
public:
    // Paints what QLineEdit's own paint would over `panel` (the field's style option) when the
    // field shows its placeholder alone, and returns true; returns false, painting nothing, in any
    // other state: text, focus, an input mask, an action or clear button beside the text.
    bool paint(const QLineEdit& field, QPainter& painter, const QStyleOptionFrame& panel);

private:
    // The placeholder measured for a line of `width` in `font`.
    struct Measured {
        QString placeholder;
        QFont font;
        int width = 0;
        QString elided;
        int height = 0;
    };
    std::optional<Measured> measured_{};
};

}  // namespace lorvane
