// Building the sample application model and its parts.
#include "Lorvane/app/SampleApplication.h"

#include "Lorvane/app/SnapshotScreens.h"
#include "Lorvane/snapshot/SnapshotDiscoveryCatalog.h"

namespace lorvane {

namespace {

std::unique_ptr<AppModel> makeSampleModel(std::string scene, SampleApplication::Clocks clocks,
                                          std::shared_ptr<LogSink> logSink) {
    AppModel::Environment environment;
    environment.dataHome = SampleApplication::absentDataHome();
    // No tokens, so the demo music form: nothing reaches the network.
    environment.process = QProcessEnvironment();
    environment.logSink = std::move(logSink);
    environment.sampleMode = true;
    environment.executor = &clocks.executor;
    environment.clock = &clocks.clock;
    environment.wallClock = &clocks.wallClock;
    environment.discoveryGateway = std::make_unique<SnapshotDiscoveryCatalog>(std::move(scene), clocks.clock);
    auto model = std::make_unique<AppModel>(std::move(environment));
    model->access().setIsSampleMode(true);
    // A sample model runs no launch, so no library refresh is left to settle: home may show the
    // listening-history notice when its scene asks for it.
    model->state().setLaunchSyncSettled(true);
    return model;
}

}  // namespace

std::filesystem::path SampleApplication::absentDataHome() {
    return std::filesystem::temp_directory_path() / ("lorvane-sample-" + UUID::random().uuidString());
}

SampleApplication::SampleApplication(std::string scene, Clocks clocks, std::shared_ptr<LogSink> logSink)
    : model_(makeSampleModel(std::move(scene), clocks, std::move(logSink))),
      parts_(SnapshotModel{.userData = model_->userData(),
                           .library = model_->library(),
                           .playback = model_->playback(),
                           .navigation = model_->navigation(),
                           .explore = model_->explore(),
                           .search = model_->search(),
                           .discoveries = model_->discoveries(),
                           .collections = model_->collections(),
                           .executor = model_->executor(),
                           .clock = model_->clock(),
                           .wallClock = model_->wallClock(),
                           .setAuthorized = [model = model_.get()](bool authorized) {
                               // Access that was asked for and refused, as the start leaves it.
                               if (!authorized) model->access().setMusicAccess(MusicAccessState::authorizationRequired);
                               model->access().setIsAuthorized(authorized);
                           },
                           .setCanPlay = [model = model_.get()](bool canPlay) { model->access().setCanPlay(canPlay); },
                           .setPreferenceMetrics = [model = model_.get()](CacheMetrics metrics) {
                               model->state().setPreferenceMetrics(std::move(metrics));
                           },
                           .setBackground = [model = model_.get()](AppBackground background) {
                               model->settings().setBackground(background);
                           }}),
      views_(snapshotRootViews(*model_)) {}

SampleApplication::~SampleApplication() = default;

}  // namespace lorvane
