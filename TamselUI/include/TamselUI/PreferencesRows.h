// The building blocks of a preferences pane: a titled card, the row of a title, an optional note
// and a control, a read-only value row, a status line, a note under a group, a fixed gap and the
// preference action button. Texts wrap and are never cut; every text is plain text.
#pragma once

#include "TamselUI/Environment.h"
#include "TamselUI/PreferencesStatus.h"

#include <QBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <optional>

namespace tamsel {

class KitPushButton;
class SymbolView;

// The title (title 2, semibold) over a card of faint fill with 16-point corners.
class PreferencesGroup final : public KitWidget {
    Q_OBJECT
public:
    explicit PreferencesGroup(const QString& title, QWidget* parent = nullptr);

    // The group takes ownership of `row`.
    void add(QWidget* row);
    QLabel* titleLabel() const { return title_; }
    QWidget* card() const { return card_; }
    void environmentChanged() override;

private:
    QLabel* title_;
    QWidget* card_;
    QVBoxLayout* rows_;
};

// The arrangement every preferences row shares: the title column (the title over an optional
// note, 4 apart, never stretched apart) and the control, side by side 12 apart and centred; at an
// accessibility type size stacked 8 apart, the control under the title at the trailing edge.
// Padded 8 at top and bottom with a note and 4 without; the row is at least 44 high.
class PreferencesRowArrangement {
public:
    // Lays out `row` (which owns the labels and the control; `note` and `control` may be null).
    PreferencesRowArrangement(QWidget* row, QLabel* title, QLabel* note, QWidget* control);
    // Side by side or stacked, for the environment's type size.
    void apply(double typeScale);
    bool isStacked() const;

private:
    QBoxLayout* row_;
    QWidget* control_;
};

// Title and note on the left, the control at the trailing end; at least 44 high, padded 8 with a
// note and 4 without.
class PreferencesRow final : public KitWidget {
    Q_OBJECT
public:
    // The row takes ownership of `control` (which may be null).
    PreferencesRow(const QString& title, std::optional<QString> note, bool controlIsNamed, QWidget* control,
                   QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setNote(const QString& note);
    QLabel* titleLabel() const { return title_; }
    QLabel* noteLabel() const { return note_; }
    QWidget* control() const { return control_; }
    bool isStacked() const { return arrangement_->isStacked(); }
    void environmentChanged() override;

private:
    QLabel* title_;
    QLabel* note_ = nullptr;
    QWidget* control_;
    std::optional<PreferencesRowArrangement> arrangement_;
};

// A title in secondary colour and a value at the trailing end, at least 32 high.
class PreferencesValueRow final : public KitWidget {
    Q_OBJECT
public:
    PreferencesValueRow(const QString& title, const QString& value, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QLabel* titleLabel() const { return title_; }
    QLabel* valueLabel() const { return value_; }
    void environmentChanged() override;

private:
    QLabel* title_;
    QLabel* value_;
};

// A status symbol beside a title, an optional detail and an optional action under them.
class PreferencesStatusRow final : public KitWidget {
    Q_OBJECT
public:
    // The row takes ownership of `action` (null for a row without one).
    PreferencesStatusRow(PreferencesStatus status, const QString& title, std::optional<QString> detail = std::nullopt,
                         QWidget* action = nullptr, QWidget* parent = nullptr);

    PreferencesStatus status() const { return status_; }
    bool hasAction() const { return action_ != nullptr; }
    QWidget* action() const { return action_; }
    QLabel* titleLabel() const { return title_; }
    SymbolView* symbol() const { return symbol_; }
    static QString symbolName(PreferencesStatus status);
    static QColor symbolColor(PreferencesStatus status, const Environment& environment);
    void environmentChanged() override;

private:
    PreferencesStatus status_;
    SymbolView* symbol_;
    QLabel* title_;
    QLabel* detail_ = nullptr;
    QWidget* action_;
};

// A secondary text under a group's rows, padded 8 at the bottom.
class PreferencesNote final : public KitWidget {
    Q_OBJECT
public:
    explicit PreferencesNote(const QString& text, QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    void environmentChanged() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* label_;
};

// A clear gap exactly 16 high.
class PreferencesGap final : public QWidget {
    Q_OBJECT
public:
    explicit PreferencesGap(QWidget* parent = nullptr);
};

// The preference action button: bordered, large, in the support font, a capsule with the kit's
// focus ring.
KitPushButton* makePreferencesButton(const QString& title, QWidget* parent = nullptr);
// The red of a destructive label for a scheme.
QColor preferencesDestructiveColor(ColorScheme scheme);

}  // namespace tamsel
