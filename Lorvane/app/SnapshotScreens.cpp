// Each screen's root view for its snapshot scenes. A screen that has no line here shows the main
// window in its scenes; a new screen adds its builder.
#include "Lorvane/app/SnapshotScreens.h"

#include <QDialog>
#include <QVBoxLayout>

#include <algorithm>

#include "Lorvane/app/AppDiscoveryParts.h"
#include "Lorvane/app/AppPreferences.h"
#include "Lorvane/app/AppWindow.h"
#include "Lorvane/app/MainWindow.h"
#include "Lorvane/pages/PlaylistNameSheet.h"
#include "Lorvane/preferences/PreferencesView.h"
#include "Lorvane/views/SessionSheet.h"
#include "Lorvane/screens/DiscoveryConnection.h"
#include "Lorvane/screens/DiscoveryUniverseSheet.h"
#include "Lorvane/screens/PlaylistSongPickerSheet.h"

namespace lorvane {

namespace {

// A frame that owns a composition beside the widgets it fills, so that the composition goes
// first: the window's menus and models ask widgets that must still exist.
template <class Composition>
class ComposedFrame final : public QWidget {
public:
    // The layout belongs to the frame, so adding content makes the frame its parent: a builder
    // passes a plain new widget here and has nothing to delete. The zero margins let the content
    // reach the frame's edges.
    explicit ComposedFrame(QWidget* content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }
    // This body runs before QWidget's destructor, which is what deletes the child widgets, so the
    // composition still finds them alive while it shuts down.
    ~ComposedFrame() override { composition.reset(); }

    // Set by the builder after construction, because AppWindow needs the finished window first. It
    // is null until then, and a frame destroyed in that state simply has nothing to reset.
    std::unique_ptr<Composition> composition;
};

std::unique_ptr<QWidget> sampleMainWindow(AppModel& model) {
    auto* window = new MainWindow;
    auto frame = std::make_unique<ComposedFrame<AppWindow>>(window);
    // A window fills its scene's frame.
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The window already sits in the frame when its composition attaches to it, and the frame owns
    // both from here on.
    frame->composition = std::make_unique<AppWindow>(*window, model);
    return frame;
}

// The preferences come first because the view takes their host and navigation. Moving the pointer
// into the frame afterwards leaves the object at its address, so what the view was given stays
// valid for as long as the frame lives.
std::unique_ptr<QWidget> samplePreferences(AppModel& model, const SnapshotRootView& view) {
    auto preferences = std::make_unique<AppPreferences>(model);
    const std::optional<PreferencesPaneID> pane = preferencesPaneID(QString::fromStdString(view.pane));
    auto* content = new PreferencesView(PreferencesParts{preferences->host(), model.userData(), model.library(),
                                                         model.taste(), model.wallClock(), preferences->navigation()},
                                        pane);
    auto frame = std::make_unique<ComposedFrame<AppPreferences>>(content);
    frame->composition = std::move(preferences);
    return frame;
}

// A sheet drawn as the scene itself: a plain widget in the frame instead of a window of its own.
std::unique_ptr<QWidget> sheetScene(QDialog* sheet) {
    // Without the dialog's window type the sheet can be laid out and drawn as an ordinary child of
    // the frame.
    sheet->setWindowFlags(Qt::Widget);
    auto frame = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(frame.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // Aligned to the top and centre, the sheet keeps its own size instead of being stretched over
    // the scene; the frame's ground shows around it.
    layout->addWidget(sheet, 0, Qt::AlignTop | Qt::AlignHCenter);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, SessionSheet::ground());
    frame->setPalette(palette);
    // Has Qt paint the palette's Window colour, set just above, behind the sheet.
    frame->setAutoFillBackground(true);
    return frame;
}

std::unique_ptr<QWidget> sampleNameSheet(AppModel& model, const SnapshotRootView& view) {
    Collections& collections = model.collections();
    auto* sheet = new PlaylistNameSheet(
        view.renames ? PlaylistNameSheet::Action::rename : PlaylistNameSheet::Action::create,
        QString::fromStdString(view.renames && view.initialName.empty() ? std::string("Road trip") : view.initialName),
        [&collections](const std::string& name) { return collections.createPlaylist(name); }, nullptr);
    return sheetScene(sheet);
}

std::unique_ptr<QWidget> sampleSongPicker(AppModel& model, const SnapshotRootView& view) {
    // The picker model is built on the catalog and the sheet on a playlist; a scene lacking either
    // shows the main window instead.
    if (!view.playlist || !model.collections().catalog()) return sampleMainWindow(model);
    auto* sheet = new PlaylistSongPickerSheet(
        PlaylistSongPickerSheet::Parts{
            .playlistID = view.playlist->id,
            .title = QString::fromStdString(view.playlist->name),
            .picker = std::make_unique<PlaylistSongPickerModel>(*model.collections().catalog(), model.executor(),
                                                                model.clock()),
            .userData = model.userData(),
            .collections = model.collections(),
            .state = &model.state()},
        nullptr);
    // Two songs ticked, so the count and the button read as they do in use.
    const auto& results = sheet->picker().results();
    // Bounded by the results at hand: with five songs two are ticked, with one only that one, with
    // none the loop does not run.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, results.size()); ++i) {
        // A copy, so that toggle is not handed a reference into the picker's own results.
        const Track track = results[i];
        sheet->picker().toggle(track);
    }
    return sheetScene(sheet);
}

std::unique_ptr<QWidget> sampleUniverseSheet(AppModel& model) {
    // Held on the heap because the sheet is built from a reference to the parts: handing the
    // pointer to the frame below does not move them, and the frame drops them before the sheet.
    auto parts = std::make_unique<DiscoveryParts>(appDiscoveryParts(model));
    auto* sheet = new DiscoveryUniverseSheet(*parts, nullptr);
    auto frame = std::make_unique<ComposedFrame<DiscoveryParts>>(sheet);
    frame->composition = std::move(parts);
    return frame;
}

std::unique_ptr<QWidget> sampleConnectionDetails(const SnapshotRootView& view) {
    // Without a suggestion there is nothing to draw, so the caller of this builder has to expect a
    // null view.
    if (!view.suggestion) return nullptr;
    return std::make_unique<DiscoveryConnectionDetails>(*view.suggestion, view.artist,
                                                        [](const MusicResource&) {});
}

}  // namespace

// Nothing is built here: each builder runs when a scene calls it and makes a fresh widget. Apart
// from connectionDetails, which needs only the view's data, the builders hold the model by
// reference, so it must outlive the returned struct. Designated initialisers have to follow the
// order in which SnapshotRootViews declares its fields.
SnapshotRootViews snapshotRootViews(AppModel& model) {
    return SnapshotRootViews{
        .mainWindow = [&model] { return sampleMainWindow(model); },
        .connectionDetails = [](const SnapshotRootView& view) { return sampleConnectionDetails(view); },
        .universeSheet = [&model](const SnapshotRootView&) { return sampleUniverseSheet(model); },
        .songPicker = [&model](const SnapshotRootView& view) { return sampleSongPicker(model, view); },
        .nameSheet = [&model](const SnapshotRootView& view) { return sampleNameSheet(model, view); },
        .preferences = [&model](const SnapshotRootView& view) { return samplePreferences(model, view); },
    };
}

}  // namespace lorvane
