// What the discovery sheets share: a window-modal dialog of a fixed width on the sheet colour.
#pragma once

#include <QString>

class QDialog;

namespace lorvane {

void frameDiscoverySheet(QDialog& sheet, const QString& title, int width);

}  // namespace lorvane
