// Preferences toggle row.
#include "TamselUI/PreferencesToggleRow.h"

#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/Labels.h"
#include "TamselUI/Palette.h"
#include "TamselUI/SwitchToggle.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TextStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamsel {

// Shows a stored bool as a titled switch, laid out like the other preferences rows. The binding
// holds the truth and the switch only mirrors it: a click goes to the binding's setter, then
// refresh() reads the value back. Tint and label colours come from environmentChanged(), which
// needs arrangement_ to be filled first.
PreferencesToggleRow::PreferencesToggleRow(const QString& title, std::optional<QString> note,
                                           Binding<bool> value, QWidget* parent)
    : KitWidget(parent), value_(std::move(value)) {
    // The arrangement of every preferences row, with title 3 texts.
    title_ = makeLabel(title, textStyleFont(TextStyle::title3), this);
    if (note) note_ = makeLabel(*note, textStyleFont(TextStyle::title3), this);
    switch_ = new SwitchToggle(title, QColor(), SwitchToggle::Size::regular, this);
    arrangement_.emplace(this, title_, note_, switch_);
    new BrandFocusRing(switch_, RingShape::capsule);
    // The switch still shows the stored value: the click asks for the other one.
    QObject::connect(switch_, &QAbstractButton::clicked, this, [this] {
        if (value_.set) {
            value_.set(!switch_->isChecked());
        }
        // Reading back shows what was really stored: if the value is off and the setter ignores
        // the request for on, the switch stays off.
        refresh();
    });
    refresh();
    environmentChanged();
}

void PreferencesToggleRow::setTint(const QColor& tint) {
    tint_ = tint;
    // An invalid colour clears the tint and brings back the brand's or system's accent.
    environmentChanged();
}

void PreferencesToggleRow::setNote(const QString& note) {
    if (note_ != nullptr) note_->setText(note);
}

// setChecked() doesn't emit clicked, so a refresh can't call the setter again.
void PreferencesToggleRow::refresh() { switch_->setChecked(value_.get ? value_.get() : false); }

void PreferencesToggleRow::environmentChanged() {
    const Environment values = environment();
    arrangement_->apply(values.typeScale);
    setLabelColor(title_, systemColor(SystemColor::label, values.colorScheme));
    if (note_ != nullptr) {
        setLabelColor(note_, BrandPalette::mutedText(values.colorScheme));
    }
    if (tint_.isValid()) {
        switch_->setTint(tint_);
    } else {
        switch_->setTint(values.brand ? values.brand->accent(values.colorScheme)
                                      : systemColor(SystemColor::accent, values.colorScheme));
    }
}

}  // namespace tamsel
