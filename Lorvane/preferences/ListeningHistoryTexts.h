// The texts that follow the listening-history setting: the switch's note in the preferences and
// the title and message of the introduction in the notices.
#pragma once

#include <QString>

namespace lorvane {

struct ListeningHistoryTexts {
    QString note;
    QString title;
    QString message;

    static ListeningHistoryTexts forSetting(bool contributes);
};

}  // namespace lorvane
