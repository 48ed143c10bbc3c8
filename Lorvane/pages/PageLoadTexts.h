// The words and symbols every page uses for a read that failed: one sentence and one symbol per
// reason, and the title of the button that tries again ("Connect" where access is missing).
#pragma once

#include <QString>

#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {

struct PageLoadTexts {
    static QString message(PageLoad::Reason reason);
    static QString symbol(PageLoad::Reason reason);
    static QString retryTitle(const PageLoad& load);
};

}  // namespace lorvane
