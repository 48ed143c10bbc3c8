// A preferences row: a title (and an optional note under it) with a switch bound to a value; the
// switch carries the kit's focus ring in a capsule.
#pragma once

#include "TamselUI/Binding.h"
#include "TamselUI/Environment.h"
#include "TamselUI/PreferencesRows.h"

#include <QLabel>

#include <optional>

namespace tamsel {

class SwitchToggle;

class PreferencesToggleRow final : public KitWidget {
    Q_OBJECT
public:
    PreferencesToggleRow(const QString& title, std::optional<QString> note, Binding<bool> value,
                         QWidget* parent = nullptr);

    SwitchToggle* toggle() const { return switch_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* noteLabel() const { return note_; }
    bool isStacked() const { return arrangement_->isStacked(); }
    // The switch's tint; without one it takes the environment's brand accent.
    void setTint(const QColor& tint);
    // Replaces the note's text (a row built without a note keeps none).
    void setNote(const QString& note);
    // Reads the bound value again (after the host changed it).
    void refresh();

    void environmentChanged() override;

private:
    Binding<bool> value_;
    QColor tint_;
    QLabel* title_;
    QLabel* note_ = nullptr;
    SwitchToggle* switch_;
    std::optional<PreferencesRowArrangement> arrangement_;
};

}  // namespace tamsel
