// AppModel: the composition root. From the checked container and the environment it builds the
// clocks, the one network manager, the traffic pacing, the music account, data client and service
// (web when both tokens are known, else demo), the local store and the library readers.
#pragma once

#include <memory>
#include <optional>

#include <QNetworkAccessManager>
#include <QObject>
#include <QProcessEnvironment>

#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneAsyncQt/SystemContinuousClock.h"
#include "LorvaneCore/access/AppleTraffic.h"
#include "LorvaneCore/foundation/LogSink.h"
#include "LorvaneCore/library/LibraryPlaylistImport.h"
#include "LorvaneCore/library/LibrarySongImport.h"
#include "Platform/SystemWallClock.h"
#include "Platform/music/DemoCatalog.h"
#include "Platform/music/MusicAccount.h"
#include "Platform/music/MusicDataClient.h"
#include "Platform/music/MusicService.h"
#include "Platform/music/MusicTokens.h"
#include "Lorvane/storage/Container.h"
#include "Lorvane/storage/LocalStore.h"

namespace lorvane {

class AppModel final : public QObject {
    Q_OBJECT

public:
    // The tokens come from the environment or the tokens file in the container's Preferences; the
    // store opens (or is created) in its Application Support, so a failure to open it is thrown
    // from here (FileSystemError or SQLiteError). Main thread, once the application object exists.
    AppModel(const Container& container, const QProcessEnvironment& environment, std::shared_ptr<LogSink> logSink,
             QObject* parent = nullptr);
    ~AppModel() override;

    const Container& container() const { return container_; }
    async::Executor& executor() { return executor_; }
    async::ContinuousClock& clock() { return clock_; }
    const WallClock& wallClock() const { return wallClock_; }
    QNetworkAccessManager& network() { return network_; }
    AppleTraffic& traffic() { return traffic_; }

    // Whether the demo form was chosen: no complete pair of tokens was found.
    bool isDemo() const { return music_.catalog != nullptr; }
    platform::MusicAccount& account() { return *music_.account; }
    platform::MusicDataClient& dataClient() { return *music_.client; }
    platform::MusicService& musicService() { return *music_.service; }

    LocalStore& store() { return *store_; }
    LibrarySongImport& songImport() { return songImport_; }
    LibraryPlaylistImport& playlistImport() { return playlistImport_; }

private:
    // Declared so that each piece is destroyed before what it refers to.
    struct Music {
        std::unique_ptr<platform::DemoCatalog> catalog;  // the demo form only
        std::unique_ptr<platform::MusicDataClient> client;
        std::unique_ptr<platform::MusicAccount> account;
        std::unique_ptr<platform::MusicService> service;
    };
    static Music makeMusic(const platform::MusicTokens& tokens, QNetworkAccessManager& network,
                           async::ContinuousClock& clock);

    Container container_;
    async::QtExecutor executor_;
    async::SystemContinuousClock clock_;
    platform::SystemWallClock wallClock_;
    QNetworkAccessManager network_;
    AppleTraffic traffic_;
    Music music_;
    std::unique_ptr<LocalStore> store_;
    LibrarySongImport songImport_;
    LibraryPlaylistImport playlistImport_;
};

}  // namespace lorvane
