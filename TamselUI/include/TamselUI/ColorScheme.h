// The appearance a view is drawn in.
#pragma once

namespace tamsel {

enum class ColorScheme { light, dark };

}  // namespace tamsel
