// A button of the main window in one of its styles (navigation, quiet, pinned, text link,
// category chip, action), with an optional symbol before its title. It tracks the pointer, shows
// the pointing hand while enabled, and paints what the style decisions give for its state.
#pragma once

#include "Lorvane/views/SessionAccentPalette.h"
#include "Lorvane/views/SessionStyles.h"

#include "TamselUI/KitButton.h"

#include <QFont>
#include <QString>

#include <optional>

namespace lorvane {

struct SessionButtonOptions {
    bool selected = false;         // navigation, category
    bool row = false;              // quiet: a rounded rectangle instead of a capsule
    SessionStyles::Emphasis emphasis = SessionStyles::Emphasis::secondary;  // action
    std::optional<QFont> font{};   // action: instead of the control font
    std::optional<int> minHeight{};// action: instead of 32
    int contentInset = 12;         // action
    bool destructive = false;      // action
    bool accentText = false;       // textLink: the window's accent colour instead of the grey
    QString symbol{};              // drawn before the title, 8 points apart
    // Drawn after the title, 8 points apart, at the callout size in the status grey: a menu's
    // chevron behind the choice it shows.
    QString trailingSymbol{};
};

class SessionButton final : public tamsel::KitButton {
    Q_OBJECT
public:
    enum class Style { navigation, quiet, pinned, textLink, category, action };

    using Options = SessionButtonOptions;

    SessionButton(const QString& title, Style style, Options options = {},
                  QWidget* parent = nullptr);

    Style style() const { return style_; }
    void setSelected(bool selected);
    // One of a group's choices (a scope, a section, a chip): drawn selected when it is the chosen
    // one, and a reader hears "Selected" as the window's other choices say theirs.
    void setChosen(bool chosen);
    // The symbol before the title; empty draws none.
    void setSymbol(const QString& symbol);
    void setTrailingSymbol(const QString& symbol);
    const QString& symbol() const { return options_.symbol; }
    const QString& trailingSymbol() const { return options_.trailingSymbol; }
    bool isSelected() const { return options_.selected; }
    ControlState state() const;
    SessionAccentPalette accentPalette() const;

    QColor fill() const;
    QColor foreground() const;
    SessionBorder border() const;
    double contentOpacity() const;
    bool isUnderlined() const;

    // The title as drawn: whole, or ending in "…" when the button is narrower than its text needs.
    // The accessible name keeps the whole title.
    QString shownTitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintStyle(QPainter& painter) const;
    int horizontalInset() const;
    // The height its title asks for, before a row of views inside it (a pinned row) asks more.
    int ownHeight() const;
    int trailingSide() const;
    int titleWidth() const;
    // The width left for the title beside the insets and symbols.
    int titleRoom() const;

    Style style_;
    Options options_;
    // The title's width as last measured, with the title and font it was measured in: the
    // header's layout asks every button for its size on each page switch.
    struct Measured {
        QString title;
        QFont font;
        int width = 0;
    };
    mutable std::optional<Measured> measured_{};
    // The height of the trailing symbol, measured at the first need and again after the
    // application's font changed (the title's font does not decide it).
    mutable std::optional<int> calloutHeight_{};
};

}  // namespace lorvane
