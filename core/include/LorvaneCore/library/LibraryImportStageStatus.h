// How a stage of a running import stands: already done, running now, or still waiting.
#pragma once

namespace lorvane {

enum class LibraryImportStageStatus { done, running, waiting };

}  // namespace lorvane
