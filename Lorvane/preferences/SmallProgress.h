// The small indeterminate progress indicator of the panes' running work.
#pragma once

#include <QProgressBar>

namespace lorvane {

inline QProgressBar* makeSmallProgress(QWidget* parent) {
    auto* progress = new QProgressBar(parent);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(32, 8);
    progress->setAccessibleName(QStringLiteral("progress"));
    return progress;
}

}  // namespace lorvane
