// The render: flags, sample model, scene, composed view in the passive window, settle, capture,
// atomic write; with "--preview-window" the titled window afterwards.
#include "Lorvane/snapshot/SnapshotRenderer.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLayout>
#include <QSaveFile>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "Lorvane/snapshot/PassiveSnapshotWindow.h"
#include "Lorvane/snapshot/SnapshotDiscoveries.h"
#include "Lorvane/snapshot/SnapshotError.h"
#include "Lorvane/snapshot/SnapshotLoadScenes.h"
#include "Lorvane/snapshot/SnapshotRootView.h"
#include "Lorvane/snapshot/SnapshotSampleData.h"
#include "Lorvane/snapshot/SnapshotWindow.h"
#include "Lorvane/views/SessionTheme.h"
#include "Lorvane/views/TextScale.h"
#include "TamselUI/Environment.h"
#include "TamselUI/SystemColor.h"

namespace lorvane {

namespace {

// The scene at a larger type size: every font set on a view grows, and the frame's own, which
// every other view inherits; the windows inside that hold their own values (the preferences)
// take the type size too, so the kit's rows restyle and stack for it.
void enlargeText(QWidget* frame, double scale) {
    const auto grow = [scale](QWidget* widget) { widget->setFont(TextScale::grown(widget->font(), scale)); };
    // Inner views before the ones around them: a font that sets no size of its own takes its
    // parent's, and grows once, as it stands before the parent grows.
    const QList<QWidget*> views = frame->findChildren<QWidget*>();
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        if ((*view)->testAttribute(Qt::WA_SetFont)) grow(*view);
    }
    grow(frame);
    for (tamsel::EnvironmentHost* host : frame->findChildren<tamsel::EnvironmentHost*>()) {
        auto* root = qobject_cast<QWidget*>(host->parent());
        if (root != nullptr && root != frame) {
            tamsel::EnvironmentHost::change(root, [scale](tamsel::Environment& values) { values.typeScale = scale; });
        }
    }
}

// The scene's environment around its root view: theme, locale, dark appearance, type size, the
// exact frame, and the window background under everything.
std::unique_ptr<QWidget> composed(std::unique_ptr<QWidget> root, AppBackground background, const std::string& locale,
                                  bool largeText, QSize size) {
    auto frame = std::make_unique<QWidget>();
    frame->setObjectName(QStringLiteral("SnapshotFrame"));
    QPalette colours = frame->palette();
    colours.setColor(QPalette::Window, tamsel::systemColor(tamsel::SystemColor::windowBackground, tamsel::ColorScheme::dark));
    frame->setPalette(colours);
    frame->setAutoFillBackground(true);
    frame->setLocale(QLocale(QString::fromStdString(locale)));
    auto* layout = new QVBoxLayout(frame.get());
    layout->setContentsMargins(0, 0, 0, 0);
    root->setWindowFlags(Qt::Widget);
    // A view that expands both ways (the main window) fills the frame; a view of its own size (the
    // preferences pane, a sheet) sits in the middle of it, as its window would.
    const bool fills = root->sizePolicy().expandingDirections() == (Qt::Horizontal | Qt::Vertical);
    QWidget* shown = root.release();
    layout->addWidget(shown, 0, fills ? Qt::Alignment() : Qt::AlignCenter);
    frame->setFixedSize(size);
    tamsel::Environment environment;
    environment.colorScheme = tamsel::ColorScheme::dark;
    environment.typeScale = largeText ? SnapshotRenderer::largeTextScale : 1.0;
    tamsel::EnvironmentHost::install(frame.get(), environment);
    if (largeText) enlargeText(frame.get(), environment.typeScale);
    SessionTheme::apply(frame.get(), background);
    const bool sheet = qobject_cast<QDialog*>(shown) != nullptr ||
                       shown->findChild<QDialog*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
    if (sheet) {
        // A sheet (alone, or on the ground it is drawn on) that larger text made taller than the
        // scene is shown whole, as its window would grow: squeezed into the scene it would cut
        // its own controls.
        layout->activate();
        const int width = std::max(shown->sizeHint().width(), shown->minimumWidth());
        const int height = std::max(shown->hasHeightForWidth() ? shown->heightForWidth(width) : shown->sizeHint().height(),
                                    shown->minimumHeight());
        if (height > size.height()) frame->setFixedSize(size.width(), height);
    }
    return frame;
}

// Lays the window out until it holds still: a pass can change a size hint (a row that grows for
// its text, a label that wraps once it knows its width), and the request that asks the views
// around it to follow is delivered here, before the capture, not after it.
void layOut(QWidget* view) {
    for (int pass = 0; pass < 4; ++pass) {
        for (QLayout* layout : view->findChildren<QLayout*>()) layout->activate();
        if (view->layout() != nullptr) view->layout()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

}  // namespace

double SnapshotRenderer::sceneHeight(const std::string& scene, bool storeAssets) {
    if (storeAssets) return 900;
    if (scene == "artist-discography") return 3000;
    if (scene.starts_with("playlist-name")) return 240;
    if (scene == "playlist-picker") return 660;
    if (scene.starts_with("preferences")) return 900;
    if (scene.starts_with("playlist")) return 1040;
    return 860;
}

async::Task<std::optional<SnapshotRenderer::Preview>> SnapshotRenderer::render(
    SnapshotRequest request,
    std::function<std::unique_ptr<SnapshotApplication>()> makeApplication, std::function<void(QWidget&)> inspect) {
    const SnapshotRequest& flags = request;
    const std::string& scene = request.scene;
    if (flags.previewWindow && !scene.starts_with("discoveries")) {
        throw SnapshotError(SnapshotError::Case::featureUnsupported);
    }
    SnapshotWindow::applySnapshotIcon(request.iconPath);
    std::unique_ptr<SnapshotApplication> application = makeApplication();
    SnapshotModel& model = application->model();
    SnapshotSampleData::apply(model);
    if (flags.background) model.setBackground(*flags.background);
    if (flags.storeAssets) applyStoreAssets(model);
    prepareScene(scene, model);
    if (flags.listeningHistoryOn) {
        AppSettings settings = model.userData.settings();
        settings.contributesToListeningHistory = true;
        model.storeSettings(settings);
    }
    if (scene.starts_with("discoveries")) co_await SnapshotDiscoveries::prepare(model, scene);
    if (flags.hideSidebar) model.navigation.setSidebarVisible(false);
    if (flags.loadingPreview) {
        model.page().setLoad(PageLoad::loading());
        model.search.setQuery(SnapshotLoadScenes::sampleQuery);
    }

    const double height = request.height.value_or(sceneHeight(scene, flags.storeAssets));
    const QSize size(int(std::lround(request.width)), int(std::lround(height)));
    const SnapshotRootView decision = SnapshotRootView::forScene(scene, model.userData.snapshot(), model.discoveries);
    std::unique_ptr<QWidget> frame = composed(application->rootViews().build(decision),
                                              model.userData.settings().background, request.localeIdentifier,
                                              flags.largeText, size);
    QWidget* view = frame.get();
    const QSize framed = view->size();
    auto window = std::make_unique<PassiveSnapshotWindow>(frame.release(), framed);
    window->show();
    layOut(window.get());

    co_await model.clock.sleep(settleDelay);
    layOut(window.get());
    if (flags.bottom) {
        SnapshotWindow::scrollToBottom(view);
        co_await model.clock.sleep(settleDelay);
        layOut(window.get());
    }

    if (inspect) inspect(*view);
    const QImage captured = capture(view, flags.storeAssets ? storeAssetScale : view->devicePixelRatioF());
    write(flags.storeAssets ? storeAssetImage(captured) : captured, request.output);

    if (!flags.previewWindow) {
        window->close();
        co_return std::nullopt;
    }
    auto preview = std::make_unique<QWidget>();
    preview->setWindowTitle(QString::fromUtf8(previewTitle));
    auto* layout = new QVBoxLayout(preview.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    preview->setFixedSize(size);
    preview->show();
    preview->raise();
    co_return Preview{std::move(application), std::move(preview)};
}

QImage SnapshotRenderer::capture(QWidget* view, double pixelRatio) {
    QImage image((QSizeF(view->size()) * pixelRatio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(view->palette().color(QPalette::Window));
    view->render(&image);
    return image;
}

QImage SnapshotRenderer::storeAssetImage(const QImage& captured) {
    QImage image = captured.scaled(storeAssetPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB888);
    image.setDevicePixelRatio(1);
    return image;
}

void SnapshotRenderer::write(const QImage& image, const std::filesystem::path& output) {
    if (image.isNull()) throw SnapshotError(SnapshotError::Case::fileWriteUnknown);
    const QString path = QString::fromStdString(output.string());
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw SnapshotError(SnapshotError::Case::fileWrite, "the folder " + folder.toStdString() + " cannot be made");
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw SnapshotError(SnapshotError::Case::fileWrite, file.errorString().toStdString());
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        throw SnapshotError(SnapshotError::Case::fileWrite, writer.errorString().toStdString());
    }
    if (!file.commit()) throw SnapshotError(SnapshotError::Case::fileWrite, file.errorString().toStdString());
}

}  // namespace lorvane
