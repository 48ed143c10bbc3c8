// What the "Load more" control under a paged list shows for the load of its extra read: the
// failure sentence above the button after a failed read, the button's title, its busy glyph,
// whether it can be pressed, and the name a screen reader gives it.
#pragma once

#include <QString>

#include <optional>

#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {

struct LoadMoreState {
    std::optional<QString> message{};
    QString title{};
    bool busy = false;
    bool enabled = true;
    QString accessibleName{};

    static LoadMoreState of(const PageLoad& load, const QString& label, const std::optional<QString>& subject);
    bool operator==(const LoadMoreState&) const = default;
};

}  // namespace lorvane
