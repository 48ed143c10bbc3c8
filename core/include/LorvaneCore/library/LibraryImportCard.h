// The import card the library and home screens show.
#pragma once

namespace lorvane {

enum class LibraryImportCard { firstAccess, running, interrupted, closedWhileImporting, failed, emptyResult, completed };

}  // namespace lorvane
