// Shared by the library reader tests: a gateway answering scripted pages in turn and noting the
// addresses asked for, the readers over it, and a runner that moves the clock until a read ends.
#pragma once

#include <chrono>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "AccessTestSupport.h"
#include "LorvaneCore/access/LibraryPlaylistImport.h"
#include "LorvaneCore/access/LibrarySongImport.h"

namespace lorvane::testing {

// An address as the tests write it: the path, then the decoded query items in order.
inline std::string pathAndItems(const URL& url) {
    std::string text = url.path();
    const auto items = url.queryItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += i == 0 ? "?" : "&";
        text += items[i].name;
        if (items[i].value) text += "=" + *items[i].value;
    }
    return text;
}

class ScriptedGateway final : public LibraryPlaylistGateway, public LibrarySongGateway {
public:
    using Answer = std::variant<std::string, std::exception_ptr>;

    void answer(std::string page) { answers_.push_back(std::move(page)); }
    template <class E>
    void fail(E error) {
        answers_.push_back(std::make_exception_ptr(std::move(error)));
    }

    async::Task<std::string> page(URL url) override {
        requests_.push_back(url);
        if (answers_.empty()) throw std::logic_error("no page scripted for " + url.absoluteString());
        Answer next = std::move(answers_.front());
        answers_.pop_front();
        if (auto* error = std::get_if<std::exception_ptr>(&next)) std::rethrow_exception(*error);
        co_return std::get<std::string>(std::move(next));
    }

    const std::vector<URL>& requests() const { return requests_; }
    std::vector<std::string> requestTexts() const {
        std::vector<std::string> texts;
        for (const URL& url : requests_) texts.push_back(pathAndItems(url));
        return texts;
    }

private:
    std::deque<Answer> answers_;
    std::vector<URL> requests_;
};

class LibraryReaderTest : public AccessTest {
protected:
    // Runs body until it ends, moving the clock a second at a time while it waits for its turn.
    template <class Body>
    auto runToEnd(Body body) {
        auto handle = async::spawn(executor, std::move(body));
        for (int second = 0; second < 100000; ++second) {
            executor.runUntilIdle();
            if (handle.isFinished()) break;
            clock.advance(std::chrono::seconds(1));
        }
        EXPECT_TRUE(handle.isFinished());
        return handle.get();
    }

    std::vector<Track> readSongs(std::vector<std::vector<Track>>* reports = nullptr) {
        auto read = [this, reports]() -> async::Task<std::vector<Track>> {
            if (reports == nullptr) co_return co_await songs.readSongsQuietly();
            LibrarySongImport::SongProgress report = [reports](const std::vector<Track>& fresh) {
                reports->push_back(fresh);
            };
            co_return co_await songs.readSongs(report);
        };
        return runToEnd(read);
    }

    std::vector<Track> readTracks(ResourceID playlist) {
        auto read = [this, playlist]() -> async::Task<std::vector<Track>> {
            co_return co_await playlists.readTracks(playlist);
        };
        return runToEnd(read);
    }

    std::vector<MusicResource> readPlaylists() {
        auto read = [this]() -> async::Task<std::vector<MusicResource>> { co_return co_await playlists.readPlaylists(); };
        return runToEnd(read);
    }

    std::shared_ptr<ScriptedGateway> gateway = std::make_shared<ScriptedGateway>();
    LibraryPagePacer pacer{traffic};
    LibrarySongImport songs{gateway, pacer};
    LibraryPlaylistImport playlists{gateway, pacer};
};

inline ResourceID libraryPlaylist(std::string raw) {
    return ResourceID{std::move(raw), ResourceKind::playlist, ResourceOrigin::library};
}

// Runs body and gives the URLError code it threw, or none.
template <class Body>
std::optional<URLError::Case> urlErrorOf(Body body) {
    try {
        body();
    } catch (const URLError& error) {
        return error.errorCase();
    }
    return std::nullopt;
}

}  // namespace lorvane::testing
