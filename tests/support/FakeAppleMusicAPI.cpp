// A minimal HTTP/1.1 server: requests parsed from the socket, answered from the scripted routes.
#include "support/FakeAppleMusicAPI.h"

#include <stdexcept>
#include <string>

#include <QHostAddress>
#include <QTcpSocket>

namespace lorvane::testing {

struct FakeAppleMusicAPI::Connection {
    QTcpSocket* socket = nullptr;
    QByteArray buffer;
    // An answer waiting for releaseHeld(); the connection reads nothing more meanwhile.
    std::optional<Answer> held;
    // An answer sent short of its announced length on a connection left open.
    bool stalled = false;
};

namespace {

QByteArray errorsBody(int status, const QByteArray& code, const QByteArray& title) {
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
    unrouted = [&pages](const Request& request) -> std::optional<Answer> { return demoAnswer(pages, request); };
}

FakeAppleMusicAPI::Answer FakeAppleMusicAPI::Answer::json(QByteArray body, int status) {
    Answer answer;
    answer.status = status;
    answer.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    answer.body = std::move(body);
    return answer;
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
    return refusal(status, QByteArray::number(status * 100), httpReasonPhrase(status));
}

FakeAppleMusicAPI::Answer FakeAppleMusicAPI::Answer::truncated(QByteArray sent, qint64 declaredLength) {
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

FakeAppleMusicAPI::Answer& FakeAppleMusicAPI::Answer::withHeader(QByteArray name, QByteArray value) {
    headers.append(qMakePair(std::move(name), std::move(value)));
    return *this;
}

FakeAppleMusicAPI::FakeAppleMusicAPI(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &FakeAppleMusicAPI::accept);
    if (!server_.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("the fake web API cannot listen: " + server_.errorString().toStdString());
    }
}

FakeAppleMusicAPI::~FakeAppleMusicAPI() {
    // Sockets die with the server; none may call back into this half-destroyed object.
    for (auto& [socket, connection] : connections_) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
    connections_.clear();
}

quint16 FakeAppleMusicAPI::port() const {
    return server_.serverPort();
}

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
    this->route(route, std::vector<Answer>{std::move(answer)});
}

void FakeAppleMusicAPI::route(const QByteArray& route, std::vector<Answer> answers) {
    routes_[route] = std::move(answers);
    served_[route] = 0;
}

void FakeAppleMusicAPI::releaseHeld() {
    for (auto& [socket, connection] : connections_) {
        if (std::optional<Answer> held = std::exchange(connection->held, std::nullopt)) {
            send(*connection, *held);
        }
    }
    // Requests that arrived behind a held answer are answered now.
    std::vector<Connection*> waiting;
    for (auto& [socket, connection] : connections_) {
        waiting.push_back(connection.get());
    }
    for (Connection* connection : waiting) {
        readFrom(*connection);
    }
}

int FakeAppleMusicAPI::heldCount() const {
    int count = 0;
    for (const auto& [socket, connection] : connections_) {
        count += connection->held ? 1 : 0;
    }
    return count;
}

void FakeAppleMusicAPI::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        Connection* raw = connection.get();
        connections_[socket] = std::move(connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { readFrom(*raw); });
        // Queued: a close seen while this server is still reading from the socket waits for it.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { disconnected(socket); },
                Qt::QueuedConnection);
    }
}

void FakeAppleMusicAPI::readFrom(Connection& connection) {
    connection.buffer += connection.socket->readAll();
    while (!connection.held && !connection.stalled) {
        std::optional<Request> request = takeHttpRequest(connection.buffer);
        if (!request) {
            return;
        }
        requests_.push_back(*request);
        answer(connection, *request);
    }
}

FakeAppleMusicAPI::Answer FakeAppleMusicAPI::answerFor(const Request& request) {
    auto found = routes_.find(request.target);
    if (found == routes_.end()) {
        found = routes_.find(request.path);
    }
    if (found == routes_.end() || found->second.empty()) {
        if (unrouted) {
            if (auto answer = unrouted(request)) return *answer;
        }
        return Answer::refusal(404, "40400", "Resource Not Found");
    }
    std::size_t& served = served_[found->first];
    const Answer& answer = found->second[std::min(served, found->second.size() - 1)];
    ++served;
    return answer;
}

void FakeAppleMusicAPI::answer(Connection& connection, const Request& request) {
    Answer answer = answerFor(request);
    if (answer.held) {
        answer.held = false;
        connection.held = std::move(answer);
        return;
    }
    send(connection, answer);
}

void FakeAppleMusicAPI::send(Connection& connection, const Answer& answer) {
    const qint64 declared = answer.declaredLength.value_or(answer.body.size());
    const std::optional<qint64> length = answer.announcesLength ? std::optional(declared) : std::nullopt;
    connection.socket->write(httpAnswerHead(answer.status, answer.headers, length) + answer.body);
    if (answer.closesAfterBody) {
        connection.socket->disconnectFromHost();
    } else if (!answer.announcesLength || declared > answer.body.size()) {
        connection.stalled = true;
    }
}

void FakeAppleMusicAPI::disconnected(QTcpSocket* socket) {
    auto found = connections_.find(socket);
    if (found == connections_.end()) {
        return;
    }
    const Connection& connection = *found->second;
    if (connection.held || connection.stalled || socket->bytesToWrite() > 0) {
        ++closedByClient_;
    }
    socket->disconnect(this);
    connections_.erase(found);
    socket->deleteLater();
}

}  // namespace lorvane::testing
