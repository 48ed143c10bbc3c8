// The one place that chooses between the web and the demo music form, and the order in which the
// program's long-lived pieces are built.
#include "Lorvane/app/AppModel.h"

#include <utility>

#include <QString>

#include "Lorvane/access/AppleLibraryPageGateway.h"
#include "Platform/music/DemoMusicAccount.h"
#include "Platform/music/DemoMusicDataClient.h"
#include "Platform/music/DemoMusicService.h"
#include "Platform/music/WebMusicAccount.h"
#include "Platform/music/WebMusicDataClient.h"
#include "Platform/music/WebMusicService.h"

namespace lorvane {

AppModel::Music AppModel::makeMusic(const platform::MusicTokens& tokens, QNetworkAccessManager& network,
                                    async::ContinuousClock& clock) {
    Music music;
    if (tokens.isComplete()) {
        music.client = std::make_unique<platform::WebMusicDataClient>(network, clock, tokens);
        music.account = std::make_unique<platform::WebMusicAccount>(tokens, *music.client);
        music.service = std::make_unique<platform::WebMusicService>(*music.client, *music.account);
        return music;
    }
    music.catalog = std::make_unique<platform::DemoCatalog>();
    auto client = std::make_unique<platform::DemoMusicDataClient>(*music.catalog);
    music.service = std::make_unique<platform::DemoMusicService>(*client);
    music.client = std::move(client);
    music.account = std::make_unique<platform::DemoMusicAccount>();
    return music;
}

AppModel::AppModel(const Container& container, const QProcessEnvironment& environment,
                   std::shared_ptr<LogSink> logSink, QObject* parent)
    : QObject(parent),
      container_(container),
      traffic_(clock_, executor_, Log("LibraryImport", std::move(logSink))),
      music_(makeMusic(platform::MusicTokens::load(container.preferences, environment),
                       network_, clock_)),
      store_(std::make_unique<LocalStore>(LocalStore::Location::inContainer(container))),
      songImport_(AppleLibraryPageGateway::makeSongImport(*music_.client, *music_.account, traffic_)),
      playlistImport_(AppleLibraryPageGateway::makePlaylistImport(*music_.client, *music_.account, traffic_)) {}

AppModel::~AppModel() = default;

}  // namespace lorvane
