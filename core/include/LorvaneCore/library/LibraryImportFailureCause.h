// Why an import failed, as the import card tells it: Apple Music refused, or anything else.
#pragma once

namespace lorvane {

enum class LibraryImportFailureCause { appleRequest, unknown };

}  // namespace lorvane
