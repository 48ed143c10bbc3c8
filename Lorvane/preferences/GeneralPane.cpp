// The General pane's one group.
#include "Lorvane/preferences/GeneralPane.h"

#include "Lorvane/preferences/PreferencesAppearance.h"
#include "Lorvane/views/Localized.h"
#include "TamselUI/PreferencesRows.h"

#include <QVBoxLayout>

namespace lorvane {

// Puts the appearance choice into one titled group and passes each refresh on to it; the pane
// keeps no copy of the settings and connects to no change signal, so its owner has to call
// refresh.
GeneralPane::GeneralPane(PreferencesHost& host, UserData& userData, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* group = new tamsel::PreferencesGroup(tr("Appearance"), this);
    appearance_ = new PreferencesAppearance(host, userData);
    group->add(appearance_);
    column->addWidget(group);
}

void GeneralPane::refresh() { appearance_->refresh(); }

}  // namespace lorvane
