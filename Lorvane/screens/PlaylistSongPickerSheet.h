// The sheet in which the user adds songs to one local playlist: a source (the library or Apple
// Music), a search, a virtual list of results to tick (in tick order, at most 500), and "Add
// selected songs", which adds them at the playlist's end or shows why it could not. A sheet over
// models: the picker's, the user's library songs, the playlist edits and the window's error line.
#pragma once

#include "Lorvane/views/SessionSheet.h"
#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QRect>

#include "Lorvane/state/AppState.h"
#include "Lorvane/storage/Collections.h"
#include "Lorvane/storage/PlaylistSongPickerModel.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/tracks/PaintedArtwork.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/Track.h"

class QLabel;
class QListView;
class QScrollArea;

namespace lorvane {

class SessionButton;
class SessionField;
class PlaylistPickerResults;

class PlaylistSongPickerSheet final : public SessionSheet {
    Q_OBJECT
public:
    struct Parts {
        UUID playlistID;
        // The playlist's name when the sheet was opened.
        QString title;
        // A new model for each presentation, so nothing carries over.
        std::unique_ptr<PlaylistSongPickerModel> picker;
        // Whose library songs the library source lists.
        UserData& userData;
        // Where the ticked songs are added.
        Collections& collections;
        // The error line a failed add leaves its message on, read and cleared here; none: the
        // sheet says only that something went wrong.
        AppState* state = nullptr;
        // Draws each row's cover; without it the rows show the placeholder.
        ArtworkLoader* artwork = nullptr;
    };
    static constexpr int side = 620;

    // Where a result row draws its pieces, at the type scale `k`: the tick, the cover before the
    // title (36 points at the default size), and the two text lines up to the duration's column
    // (`durationWidth` 0: none).
    struct RowGeometry {
        QRectF mark;
        QRectF artwork;
        QRect text;
        static RowGeometry of(const QRect& row, double k, int durationWidth);
    };

    explicit PlaylistSongPickerSheet(Parts parts, QWidget* parent);
    ~PlaylistSongPickerSheet() override;

    PlaylistSongPickerModel& picker() const { return *parts_.picker; }
    SessionField* searchField() const { return search_; }
    SessionButton* sourceButton(PlaylistSongPickerModel::Source source) const;
    QListView* results() const { return list_; }
    QLabel* emptyText() const { return empty_; }
    QLabel* loadingLine() const { return loading_; }
    QLabel* errorText() const { return errorText_; }
    QLabel* saveErrorLine() const { return saveError_; }
    QLabel* countLabel() const { return count_; }
    SessionButton* loadMoreButton() const { return loadMore_; }
    SessionButton* addButton() const { return add_; }
    SessionButton* cancelButton() const { return cancel_; }
    // The page the sheet's pieces above its footer stand on; it scrolls only where the screen is
    // too short.
    QScrollArea* page() const { return page_; }

    // The empty text for a source and query.
    static QString emptyTextOf(PlaylistSongPickerModel::Source source, const QString& query);

    void setSource(PlaylistSongPickerModel::Source source);
    // The refresh step: the search again with the current query, source and library.
    void search();
    // The add step.
    void addSelected();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    // Ticks or unticks the result row, as its button would.
    void toggle(const QModelIndex& index);
    void fitSize();

    Parts parts_;
    QScrollArea* page_;
    QWidget* content_;
    QWidget* footer_;
    PlaylistSongPickerModel::Source source_ = PlaylistSongPickerModel::Source::library;
    std::optional<QString> saveErrorText_{};
    SessionButton* library_;
    SessionButton* appleMusic_;
    SessionField* search_;
    QLabel* loading_;
    QWidget* errorRow_;
    QLabel* errorText_;
    QListView* list_;
    PlaylistPickerResults* model_;
    std::unique_ptr<PaintedArtwork> covers_;
    SessionButton* loadMore_;
    QLabel* empty_;
    QLabel* saveError_;
    QLabel* count_;
    SessionButton* cancel_;
    SessionButton* add_;
};

}  // namespace lorvane
