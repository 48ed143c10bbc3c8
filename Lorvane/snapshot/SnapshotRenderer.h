// Snapshot mode's entry and its scenes: one named scene of the interface, prepared on a sample
// application model, drawn in a passive window at a fixed size and written to a PNG file. No
// state between calls.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QWidget>

#include "Lorvane/snapshot/SnapshotApplication.h"
#include "Lorvane/snapshot/SnapshotModel.h"
#include "Lorvane/snapshot/SnapshotRequest.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneCore/catalog/ArtistCatalogSection.h"
#include "LorvaneCore/explore/CatalogExploreItem.h"

namespace lorvane {

class SnapshotRenderer final {
public:
    static constexpr std::chrono::milliseconds settleDelay{150};
    static constexpr QSize storeAssetPixels{2880, 1800};
    static constexpr double storeAssetScale = 2;
    static constexpr const char* previewTitle = "Lorvane · prévia fictícia";
    // How much larger text is at the largest accessibility size than at the default size.
    static constexpr double largeTextScale = 53.0 / 17.0;

    // With "--preview-window": the titled window, already shown, and the application it shows;
    // it stays until the caller lets it go.
    struct Preview {
        std::unique_ptr<SnapshotApplication> application;
        std::unique_ptr<QWidget> window;
    };

    // Renders the request's scene as the request asks and writes the PNG atomically; throws SnapshotError or a cancellation, writing nothing.
    // `makeApplication` builds the bare sample-mode model; `inspect`, when given, sees the composed
    // view laid out just before it is captured (tests read its layout and texts there).
    static async::Task<std::optional<Preview>> render(
        SnapshotRequest request,
        std::function<std::unique_ptr<SnapshotApplication>()> makeApplication,
        std::function<void(QWidget&)> inspect = {});

    // The scene's own height in points; the first row that applies decides.
    static double sceneHeight(const std::string& scene, bool storeAssets);

    // Changes only the model: the scene's page, contents, selection and sidebar.
    static void prepareScene(const std::string& scene, SnapshotModel& model);
    static MusicResource layoutAlbum(int index, const std::string& title);
    static std::vector<MusicResource> layoutAlbums();
    static std::vector<CatalogExploreItem> sampleExploreItems();
    static std::vector<ArtistCatalogSection> sampleArtistSections();
    static std::vector<MusicResource> sampleCredits();
    static MusicResource sampleStation();

    // The store-asset contents in place of the sample library, pins, playlists, lists and queue.
    static void applyStoreAssets(SnapshotModel& model);
    // The sidebar section of the scene, and preferences, history and two library playlists made
    // from the open page's songs; "sidebar-station" also plays a sample station.
    static void applySidebarScene(const std::string& scene, SnapshotModel& model);
    static SidebarSection sidebarSection(const std::string& scene);
    static std::vector<MusicResource> sampleLibraryPlaylists();

    // The view's own drawing at the pixel ratio, opaque.
    static QImage capture(QWidget* view, double pixelRatio);
    // The store-asset image: exactly 2880 by 1800 pixels, RGB without alpha.
    static QImage storeAssetImage(const QImage& captured);
    // Missing folders created, then the PNG written whole or not at all.
    static void write(const QImage& image, const std::filesystem::path& output);

private:
    static void showResourcePage(const std::string& scene, SnapshotModel& model);
    static void showPlaylist(const std::string& scene, SnapshotModel& model);
};

}  // namespace lorvane
