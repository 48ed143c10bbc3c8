// The fake web API's scripted answers: the routes, the demo catalog, and how each answer goes out.
#include "support/FakeAppleMusicAPI.h"

#include <stdexcept>
#include <string>

#include <QTcpSocket>

namespace lorvane::testing {

namespace {

// Turns each request into a scripted answer, an answer from the fallback function, or a 404 with
// an errors body. The base server hands every complete request to answer(), which picks one
// through answerFor() and either sends it or stores the sending on the connection until held
// answers are released. The factories only fill in an Answer's fields; send() later reads them to
// decide whether the connection closes, stays open unfinished, or goes on to its next request.
// Routes and their counters are kept together, so scripting a route again starts it from its first
// answer.
QByteArray errorsBody(int status, const QByteArray& code, const QByteArray& title) {
    // Both texts are inserted without escaping, so they must hold no quotes or backslashes if the
    // body is to stay valid JSON.
    return R"({"errors":[{"id":"FAKE","title":")" + title + R"(","detail":")" + title + R"(","status":")" +
           QByteArray::number(status) + R"(","code":")" + code + R"("}]})";
}

}  // namespace

FakeAppleMusicAPI::Answer FakeAppleMusicAPI::demoAnswer(platform::DemoWebPages& pages, const Request& request) {
    // The demo pages answer addresses under the production root; this server's own is loopback.
    const platform::MusicAPIRoot demoRoot;
    const std::optional<URL> url = demoRoot.resolve(request.target.toStdString());
    if (!url) return Answer::refusal(404, "40400", "Resource Not Found");
    std::optional<std::string> body;
    if (!request.body.isEmpty()) body = request.body.toStdString();
    const platform::DemoWebAnswer answer = pages.answer(request.method.toStdString(), *url, body);
    return Answer::json(QByteArray::fromStdString(answer.body), answer.status);
}

void FakeAppleMusicAPI::serveDemo(platform::DemoWebPages& pages) {
    // Takes the single fallback slot, replacing whatever function was there; scripted routes still
    // come first. Only a reference to pages is captured.
    unrouted = [&pages](const Request& request) -> std::optional<Answer> { return demoAnswer(pages, request); };
}

FakeAppleMusicAPI::Answer FakeAppleMusicAPI::Answer::refusal(int status, QByteArray code, QByteArray title) {
    return json(errorsBody(status, code, title), status);
}

FakeAppleMusicAPI::Answer FakeAppleMusicAPI::Answer::tooManyRequests(std::optional<QByteArray> retryAfter) {
    Answer answer = refusal(429, "42900", "Too Many Requests");
    if (retryAfter) {
        answer.withHeader("Retry-After", *retryAfter);
    }
    return answer;
}

FakeAppleMusicAPI::Answer FakeAppleMusicAPI::Answer::serverError(int status) {
    // The code is the status with two zeros added, so 503 gives "50300".
    return refusal(status, QByteArray::number(status * 100), httpReasonPhrase(status));
}

FakeAppleMusicAPI::Answer FakeAppleMusicAPI::Answer::truncated(QByteArray sent, qint64 declaredLength) {
    // With 10 bytes sent and 100 declared, the head announces 100, and the client sees the
    // connection end 90 bytes early.
    Answer answer = json(std::move(sent));
    answer.declaredLength = declaredLength;
    answer.closesAfterBody = true;
    return answer;
}

FakeAppleMusicAPI::Answer FakeAppleMusicAPI::Answer::oversized(qint64 size) {
    return json(QByteArray(qsizetype(size), 'x'));
}

FakeAppleMusicAPI::Answer FakeAppleMusicAPI::Answer::stalling(QByteArray sent, qint64 declaredLength) {
    Answer answer = json(std::move(sent));
    // Differs from a truncated answer only in leaving the connection open. The declared length
    // must exceed the bytes sent, or send() treats the answer as complete.
    answer.declaredLength = declaredLength;
    return answer;
}

FakeAppleMusicAPI::Answer FakeAppleMusicAPI::Answer::unannounced(QByteArray sent) {
    Answer answer = json(std::move(sent));
    answer.announcesLength = false;
    return answer;
}

FakeAppleMusicAPI::Answer& FakeAppleMusicAPI::Answer::holding() {
    held = true;
    return *this;
}

FakeAppleMusicAPI::FakeAppleMusicAPI(QObject* parent) : LoopbackHttpServer("the fake web API", parent) {}

platform::MusicAPIRoot FakeAppleMusicAPI::root() const {
    return platform::MusicAPIRoot(url(""));
}

URL FakeAppleMusicAPI::url(std::string_view pathAndQuery) const {
    const std::string text = "http://127.0.0.1:" + std::to_string(port()) + std::string(pathAndQuery);
    std::optional<URL> url = URL::make(text);
    if (!url) {
        throw std::invalid_argument("not an address: " + text);
    }
    return *url;
}

void FakeAppleMusicAPI::route(const QByteArray& route, Answer answer) {
    // The parameter hides the method's name, so this-> is needed to reach the overload.
    this->route(route, std::vector<Answer>{std::move(answer)});
}

void FakeAppleMusicAPI::route(const QByteArray& route, std::vector<Answer> answers) {
    routes_[route] = std::move(answers);
    served_[route] = 0;
}

FakeAppleMusicAPI::Answer FakeAppleMusicAPI::answerFor(const Request& request) {
    // The target includes the query, so an exact route is found before the bare path is tried.
    auto found = routes_.find(request.target);
    if (found == routes_.end()) {
        found = routes_.find(request.path);
    }
    // A route with an empty list counts as unrouted. An exact route that is empty goes straight to
    // the fallback, without trying the bare path.
    if (found == routes_.end() || found->second.empty()) {
        if (unrouted) {
            if (auto answer = unrouted(request)) return *answer;
        }
        return Answer::refusal(404, "40400", "Resource Not Found");
    }
    std::size_t& served = served_[found->first];
    // With two answers the indexes run 0, 1, 1, and so on. The counter belongs to the matched
    // route, so different queries falling to one bare path advance it together.
    const Answer& answer = found->second[std::min(served, found->second.size() - 1)];
    ++served;
    return answer;
}

void FakeAppleMusicAPI::answer(Connection& connection, const Request& request) {
    Answer answer = answerFor(request);
    if (answer.held) {
        answer.held = false;
        // The function is stored in the connection it refers to, so it goes away with it if the
        // client leaves before the release.
        connection.held = [&connection, answer = std::move(answer)] { send(connection, answer); };
        return;
    }
    send(connection, answer);
}

void FakeAppleMusicAPI::send(Connection& connection, const Answer& answer) {
    write(connection, answer);
    if (answer.closesAfterBody) {
        // Qt sends the bytes still waiting before it closes, so the client gets the whole scripted
        // part.
        connection.socket->disconnectFromHost();
    } else if (!answer.announcesLength || answer.declaredLength.value_or(0) > answer.body.size()) {
        // Stops the server from reading further requests here, since a second answer would be
        // taken as the rest of this body.
        connection.unfinished = true;
    }
}

}  // namespace lorvane::testing
