// The discovery sheets' frame.
#include "Lorvane/screens/DiscoverySheetFrame.h"

#include <QDialog>

namespace lorvane {

// Gives a dialog its title, colour and fixed width. Call it before showing, since Qt applies a
// changed modality only on the next show.
void frameDiscoverySheet(QDialog& sheet, const QString& title, int width) {
    sheet.setWindowTitle(title);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, QColor(28, 29, 32));
    sheet.setPalette(palette);
    sheet.setFixedWidth(width);
}

}  // namespace lorvane
