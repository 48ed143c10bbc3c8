// FakeAppleMusicAPI: the Apple Music web API on 127.0.0.1 (an in-thread QTcpServer on the test's
// event loop), answering each path as the test scripts it, and keeping every request it received.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QObject>

#include "LorvaneCore/foundation/URL.h"
#include "Platform/music/DemoWebPages.h"
#include "Platform/music/MusicAPIRoot.h"
#include "support/LoopbackHttpServer.h"

namespace lorvane::testing {

class FakeAppleMusicAPI final : public LoopbackHttpServer {
    Q_OBJECT

public:
    using HeaderList = HttpHeaderList;
    using Request = HttpRequest;

    // Held answers go out at releaseHeld(); json() is a page from a fixture.
    struct Answer : HttpAnswerOf<Answer> {
        // After the body the connection closes (with a larger declared length: a cut answer).
        bool closesAfterBody = false;

        // A refusal with an errors body carrying the API's code and title.
        static Answer refusal(int status, QByteArray code, QByteArray title);
        // 429, with "Retry-After" when given.
        static Answer tooManyRequests(std::optional<QByteArray> retryAfter = std::nullopt);
        static Answer serverError(int status = 503);
        // sent bytes of a body announced as declaredLength, then the connection closes.
        static Answer truncated(QByteArray sent, qint64 declaredLength);
        // A body of size bytes, announced with its true length.
        static Answer oversized(qint64 size);
        // sent bytes of a body announced as declaredLength, then silence with the connection open.
        static Answer stalling(QByteArray sent, qint64 declaredLength);
        // sent bytes of a body of no announced length, then silence with the connection open: the
        // client can tell it is too long only by counting what arrives.
        static Answer unannounced(QByteArray sent);

        Answer& holding();
    };

    explicit FakeAppleMusicAPI(QObject* parent = nullptr);

    // http://127.0.0.1:PORT
    platform::MusicAPIRoot root() const;
    // The address of pathAndQuery ("/v1/me/library/songs?limit=100") on this server.
    URL url(std::string_view pathAndQuery) const;

    // Answers requests for route: "/path" matches any query, "/path?query" only that exact query
    // (and wins over the bare path). Several answers are given in turn, the last one repeating.
    // Unrouted requests get what `unrouted` answers, else a 404 with an errors body.
    void route(const QByteArray& route, Answer answer);
    void route(const QByteArray& route, std::vector<Answer> answers);

    // Sends every held answer.
    using LoopbackHttpServer::releaseHeld;

    // Answers requests no route takes, such as a whole catalog served page by page.
    std::function<std::optional<Answer>(const Request&)> unrouted;
    // The demo catalog's answer to a request, as the web API would give it.
    static Answer demoAnswer(platform::DemoWebPages& pages, const Request& request);
    // Serves pages for every unrouted request; pages must outlive this server.
    void serveDemo(platform::DemoWebPages& pages);

private:
    void answer(Connection& connection, const Request& request) override;
    static void send(Connection& connection, const Answer& answer);
    Answer answerFor(const Request& request);

    std::map<QByteArray, std::vector<Answer>> routes_;
    std::map<QByteArray, std::size_t> served_;
};

}  // namespace lorvane::testing
