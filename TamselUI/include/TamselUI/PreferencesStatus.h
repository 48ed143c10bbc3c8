// The kind of a preferences status line, which picks its symbol and colour.
#pragma once

namespace tamsel {

enum class PreferencesStatus { good, info, warning, waiting };

}  // namespace tamsel
