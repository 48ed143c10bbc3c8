// The Appearance section: one button per window background, each a miniature of the main window
// over that background with the theme's name and a selection mark. A click stores the choice
// through the host; the selection shown always comes back from the stored settings.
#pragma once

// Qt's headers first: moc parses the standard <concepts> header only after Qt's own.
#include <QGridLayout>
#include <QLabel>

#include "Lorvane/preferences/AppearanceChoice.h"
#include "TamselUI/Environment.h"
#include "TamselUI/KitButton.h"
#include "TamselUI/StoredToggle.h"

#include <vector>

namespace lorvane {

class PreferencesHost;
class UserData;

// One of four: a screen reader reads it as a radio button, checked while its theme is the stored
// one; a click, a key or the reader's toggle asks for the theme and changes nothing by itself.
class AppearanceChoiceButton final : public tamsel::KitButton, public tamsel::StoredToggle {
    Q_OBJECT
public:
    static constexpr int thumbnailHeight = 72;
    // The caption's room less the mark's 20 and the 4 before it.
    static constexpr int captionInset = 24;

    explicit AppearanceChoiceButton(AppearanceChoice choice, QWidget* parent = nullptr);

    const AppearanceChoice& choice() const { return choice_; }
    void setChoice(AppearanceChoice choice);
    QRect thumbnailRect() const;
    // The caption's title as drawn, one line beside the mark at the title 3 size like every
    // name, cut at the tail where it is too wide.
    struct Caption {
        QFont font;
        QString text;
    };
    Caption caption() const;
    QSize sizeHint() const override;
    // The width that shows the name whole.
    int naturalWidth() const;

    // The miniature of the main window over a theme, filling `rect`.
    static void paintThumbnail(QPainter& painter, const QRectF& rect, AppBackground theme);

    QAccessible::Role storedToggleRole() const override { return QAccessible::RadioButton; }

protected:
    void nextCheckState() override {}

private:
    void paintChoice(QPainter& painter) const;

    AppearanceChoice choice_;
};

class PreferencesAppearance final : public tamsel::KitWidget {
    Q_OBJECT
public:
    PreferencesAppearance(PreferencesHost& host, UserData& userData, QWidget* parent = nullptr);

    void refresh();
    const std::vector<AppearanceChoiceButton*>& buttons() const { return buttons_; }
    void environmentChanged() override;
    // The choices to a line at `width`: all four, or two or one when a larger type size would cut
    // their names.
    int columnsFor(int width) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeButtons(int columns);
    // The choices are one Tab stop: the focused one, else the chosen one. The arrows walk them
    // as they stand in the grid.
    void keepOneTabStop();
    bool step(int from, int key);

    PreferencesHost& host_;
    UserData& userData_;
    QLabel* title_;
    QLabel* caption_;
    QGridLayout* grid_;
    int columns_ = 0;
    std::vector<AppearanceChoiceButton*> buttons_;
};

}  // namespace lorvane
