// The kit's step-by-step welcome screen: a header with the application icon, title and lead; the
// step shown (badge or check, title, optional label with one progress dot per step, and a card
// of host content); the privacy statements; and a footer with "Open at Login", the skip, back and
// primary buttons and an optional note. It reports the height it needs to its fixed-size window;
// when the window cannot be that tall the main block scrolls and the footer stays in view.
#pragma once

#include "TamselUI/Binding.h"
#include "TamselUI/Environment.h"
#include "TamselUI/TamselBrand.h"
#include "TamselUI/WelcomeButton.h"

#include <QLabel>
#include <QScrollArea>

#include <optional>
#include <vector>

namespace tamsel {

class PreferencesChrome;
class PreferencesToggleRow;

class WelcomeStepsLayout final : public KitWidget {
    Q_OBJECT
public:
    static constexpr int windowWidth = 560;
    static constexpr int blockWidth = 496;

    struct Parts {
        TamselBrand brand;
        QString title;
        QString lead;
        int step = 1;
        int stepCount = 1;
        std::optional<QString> stepLabel;
        QString stepTitle;
        bool isStepDone = false;
        QString privacy;
        QString privacySymbol;
        Binding<bool> opensAtLogin;
        std::optional<WelcomeStepsButton> skip;
        std::optional<WelcomeStepsButton> back;
        WelcomeStepsButton primary;
        std::optional<QString> note;
    };

    // The layout takes ownership of `card`.
    WelcomeStepsLayout(Parts parts, QWidget* card, QWidget* parent = nullptr);

    // One entry per progress dot, true for the step shown (one dot when there are fewer than two).
    static std::vector<bool> progressDots(int step, int stepCount);
    // The window height the screen needs, or nothing until both blocks have been measured.
    static std::optional<double> requiredHeight(double stepHeight, double footerHeight);

    QWidget* mainBlock() const { return main_; }
    QWidget* footer() const { return footer_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QWidget* stepBadge() const { return badge_; }
    QWidget* progress() const { return progress_; }
    QLabel* stepLabelText() const { return stepLabel_; }
    WelcomeButton* primaryButton() const { return primary_; }
    WelcomeButton* skipButton() const { return skip_; }
    WelcomeButton* backButton() const { return back_; }
    PreferencesToggleRow* loginRow() const { return loginRow_; }
    // Measures both blocks and reports through the environment when the sum changed.
    void measure();

    void environmentChanged() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeMainBlock(QWidget* card);
    QWidget* makeStepHeader();
    QWidget* makeFooter();

    Parts parts_;
    PreferencesChrome* chrome_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* main_ = nullptr;
    QWidget* footer_ = nullptr;
    QWidget* badge_ = nullptr;
    QWidget* progress_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* lead_ = nullptr;
    QLabel* stepTitle_ = nullptr;
    QLabel* stepLabel_ = nullptr;
    QLabel* note_ = nullptr;
    WelcomeButton* primary_ = nullptr;
    WelcomeButton* skip_ = nullptr;
    WelcomeButton* back_ = nullptr;
    PreferencesToggleRow* loginRow_ = nullptr;
    std::optional<double> reported_;
    bool measurePending_ = false;
};

}  // namespace tamsel
