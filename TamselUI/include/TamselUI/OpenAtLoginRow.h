// The ready "Open at Login" setting row, its switch bound to the login item: it shows the state
// the item reports after each change, not merely the position the user chose.
#pragma once

#include "TamselUI/SettingRow.h"

namespace tamsel {

class LoginItem;
class SwitchToggle;

class OpenAtLoginRow final : public SettingRow {
    Q_OBJECT
public:
    OpenAtLoginRow(const QColor& color, LoginItem& item, QWidget* parent = nullptr);

    SwitchToggle* toggle() const;

    // Binds a switch to the item: reading gives `enabled`, a flip calls setEnabled and the
    // switch then follows what the item reports.
    static void bind(SwitchToggle* toggle, LoginItem& item);
};

}  // namespace tamsel
