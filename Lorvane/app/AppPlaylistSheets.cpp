// Presenting the playlist name sheets, one at a time.
#include "Lorvane/app/AppPlaylistSheets.h"

#include <QApplication>

namespace lorvane {

void AppPlaylistSheets::create(QWidget* over) {
    if (sheet_) return;
    Collections& collections = collections_;
    present(new PlaylistNameSheet(PlaylistNameSheet::Action::create, {},
                                  [&collections](const std::string& name) { return collections.createPlaylist(name); },
                                  over));
}

void AppPlaylistSheets::rename(const LocalPlaylist& playlist, QWidget* over) {
    if (sheet_) return;
    Collections& collections = collections_;
    present(new PlaylistNameSheet(
        PlaylistNameSheet::Action::rename, QString::fromStdString(playlist.name),
        [&collections, id = playlist.id](const std::string& name) { return collections.renamePlaylist(id, name); },
        over));
}

void AppPlaylistSheets::present(PlaylistNameSheet* sheet) {
    sheet_ = sheet;
    // Focus goes back where it was, so the window's commands answer again at once, also where
    // no window manager activates the window again.
    QPointer<QWidget> returnFocus = QApplication::focusWidget();
    QObject::connect(sheet, &QDialog::finished, sheet, [this, sheet, returnFocus] {
        sheet->deleteLater();
        if (returnFocus) {
            returnFocus->activateWindow();
            returnFocus->setFocus(Qt::ActiveWindowFocusReason);
        }
        changed_();
    });
    sheet->open();
    changed_();
}

}  // namespace lorvane
