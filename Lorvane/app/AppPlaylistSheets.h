// The window's playlist name sheets: "New playlist" from the sidebar's "+", and "Rename playlist"
// from a row's menu or the rename command; each saves through Collections and tells the window
// when it opens and closes, so the rename command is withdrawn while one is up.
#pragma once

#include <QPointer>

#include <functional>

#include "Lorvane/pages/PlaylistNameSheet.h"
#include "Lorvane/storage/Collections.h"
#include "LorvaneCore/model/LocalPlaylist.h"

namespace lorvane {

class AppPlaylistSheets final {
public:
    AppPlaylistSheets(Collections& collections, std::function<void()> changed)
        : collections_(collections), changed_(std::move(changed)) {}
    ~AppPlaylistSheets() { delete sheet_.data(); }

    void create(QWidget* over);
    void rename(const LocalPlaylist& playlist, QWidget* over);
    PlaylistNameSheet* sheet() const { return sheet_; }

private:
    void present(PlaylistNameSheet* sheet);

    Collections& collections_;
    std::function<void()> changed_;
    QPointer<PlaylistNameSheet> sheet_;
};

}  // namespace lorvane
