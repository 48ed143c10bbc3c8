// One command row of a panel: a symbol, a title with an optional badge, and trailing content
// (usually the shortcut field). With a command it is a button that tints under the pointer; it
// can be marked as the suggested command and reports the frames of its parts to its host.
#pragma once

#include "TamselUI/Environment.h"
#include "TamselUI/TamselBrand.h"

#include <QLabel>
#include <QRect>

#include <functional>
#include <optional>

namespace tamsel {

class ClampedText;
class KitButton;
class SymbolView;
class TabularLabel;

enum class PanelActionRowPart { action, icon, text, shortcut };

class PanelActionRow final : public KitWidget {
    Q_OBJECT
public:
    struct Options {
        bool isDisabled = false;
        std::optional<bool> hovered;
        bool isSuggested = false;
        std::optional<QString> badge;
        std::optional<QString> value;
        std::optional<QString> hint;
        std::function<void()> perform;
    };
    using LayoutReport = std::function<void(PanelActionRowPart, QRect)>;

    // The row takes ownership of `trailing` (may be null).
    PanelActionRow(QString title, QString symbol, TamselBrand brand, Options options,
                   QWidget* trailing, QWidget* parent = nullptr);

    // Reports every part's frame now and again whenever one changes, in the row's coordinates.
    void setOnLayout(LayoutReport report);

    QColor background() const;
    KitButton* button() const { return button_; }
    QWidget* mainArea() const { return main_; }
    SymbolView* symbol() const { return symbol_; }
    ClampedText* titleText() const { return title_; }
    TabularLabel* badge() const { return badge_; }
    QWidget* trailing() const { return trailing_; }

    void environmentChanged() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reportAll();
    void report(PanelActionRowPart part, const QWidget* widget);

    TamselBrand brand_;
    Options options_;
    KitButton* button_ = nullptr;
    QWidget* main_ = nullptr;
    SymbolView* symbol_ = nullptr;
    QWidget* textStack_ = nullptr;
    ClampedText* title_ = nullptr;
    TabularLabel* badge_ = nullptr;
    QWidget* trailing_ = nullptr;
    LayoutReport onLayout_;
};

}  // namespace tamsel
