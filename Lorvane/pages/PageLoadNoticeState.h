// What a page's load notice shows for a load: nothing, one status line (busy, or the saved
// version kept with a retry link), or the failure block with its retry button.
#pragma once

#include <QString>

#include <optional>

#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {

struct PageLoadNoticeState {
    enum class Form { none, line, failure };

    Form form = Form::none;
    QString text{};
    bool busy = false;
    // Empty for busy lines.
    QString symbol{};
    // Only lines with a retry link and failure blocks have one.
    std::optional<QString> retryTitle{};

    static PageLoadNoticeState of(const PageLoad& load);
    bool operator==(const PageLoadNoticeState&) const = default;
};

}  // namespace lorvane
