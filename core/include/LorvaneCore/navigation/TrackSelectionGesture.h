// The kind of click on a song row: plain (replace), Ctrl (toggle) or Shift (extend).
#pragma once

namespace lorvane {

enum class TrackSelectionGesture { replace, toggle, extend };

}  // namespace lorvane
