// The shortcut field of a panel row: key caps or a placeholder, with a visible editing and
// conflict state. Given an editor it is a button that asks the host to record a new shortcut.
#pragma once

#include "TamselUI/Environment.h"
#include "TamselUI/TamselBrand.h"

#include <QLabel>
#include <QStringList>

#include <functional>
#include <optional>

namespace tamsel {

class KeyCaps;
class KitButton;
class SymbolView;

class PanelShortcutKeys final : public KitWidget {
    Q_OBJECT
public:
    struct Editor {
        QString label;
        QString hint;
        QString help;
        std::function<void()> edit;
    };

    PanelShortcutKeys(QStringList keys, std::optional<QString> placeholder, TamselBrand brand,
                      bool hasConflict, bool isDisabled, QWidget* parent = nullptr);
    PanelShortcutKeys(QStringList keys, std::optional<QString> placeholder, TamselBrand brand,
                      bool isEditing, bool hasConflict, bool isDisabled,
                      std::optional<Editor> editor, QWidget* parent = nullptr);

    // The button when the field has an editor, else absent.
    KitButton* button() const { return button_; }
    SymbolView* symbol() const { return symbol_; }
    KeyCaps* caps() const { return caps_; }
    QLabel* placeholderLabel() const { return placeholder_; }
    // What the field speaks: the placeholder, else the keys joined by spaces.
    QString spokenText() const;
    QColor accent() const;
    bool isFramed() const;

    void environmentChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintField(QPainter& painter, const QRect& rect) const;

    QStringList keys_;
    std::optional<QString> placeholderText_;
    TamselBrand brand_;
    bool isEditing_;
    bool hasConflict_;
    bool isDisabled_;
    KitButton* button_ = nullptr;
    SymbolView* symbol_ = nullptr;
    KeyCaps* caps_ = nullptr;
    QLabel* placeholder_ = nullptr;
};

}  // namespace tamsel
