// How usable a cached answer is by its age: fresh, stale (good for a first paint) or expired.
#pragma once

namespace lorvane {

enum class CacheFreshness { fresh, stale, expired };

}  // namespace lorvane
