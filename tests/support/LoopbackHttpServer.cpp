// Accepting, reading and letting go of the loopback test servers' connections.
#include "support/LoopbackHttpServer.h"

#include <stdexcept>
#include <string>

#include <QHostAddress>
#include <QTcpSocket>

namespace lorvane::testing {

// Listens on a free loopback port and keeps one record per client socket, holding its unread bytes
// and the state of its answer. Arriving data goes through readFrom(), which records each complete
// request and passes it to the subclass's answer(), stopping once an answer is held or left
// unfinished. releaseHeld() sends what was held and resumes reading. Everything runs on the event
// loop of the thread that owns the server, so that loop must run for clients to be served.
LoopbackHttpServer::LoopbackHttpServer(const char* name, QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
    // Port 0 lets the system choose a free port, which port() then reports.
    if (!server_.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error(std::string(name) + " cannot listen: " + server_.errorString().toStdString());
    }
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Sockets die with the server; none may call back into this half-destroyed object.
    for (auto& [socket, connection] : connections_) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
    connections_.clear();
}

quint16 LoopbackHttpServer::port() const {
    return server_.serverPort();
}

int LoopbackHttpServer::heldCount() const {
    int count = 0;
    for (const auto& [socket, connection] : connections_) {
        count += connection->held ? 1 : 0;
    }
    return count;
}

void LoopbackHttpServer::write(Connection& connection, const HttpAnswer& answer) {
    connection.socket->write(httpAnswerHead(answer.status, answer.headers, answer.announcedLength()) + answer.body);
}

void LoopbackHttpServer::releaseHeld() {
    for (auto& [socket, connection] : connections_) {
        // The function is taken out before it runs, so the connection no longer counts as held and
        // can be read again below.
        if (std::function<void()> send = std::exchange(connection->held, nullptr)) {
            send();
        }
    }
    // Requests that arrived behind a held answer are answered now.
    std::vector<Connection*> waiting;
    for (auto& [socket, connection] : connections_) {
        waiting.push_back(connection.get());
    }
    for (Connection* connection : waiting) {
        // Bytes already buffered raise no new readyRead signal, so without this call those
        // requests would wait for more data. Reading stops again if one of their answers is held.
        readFrom(*connection);
    }
}

void LoopbackHttpServer::forEachConnection(const std::function<void(Connection&)>& visit) {
    for (auto& [socket, connection] : connections_) {
        visit(*connection);
    }
}

void LoopbackHttpServer::accept() {
    // One signal can stand for several waiting clients, so the queue is emptied.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        Connection* raw = connection.get();
        connections_[socket] = std::move(connection);
        // The raw pointer stays valid as the map changes, because the record itself is on the
        // heap; it ends only when the record is erased.
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { readFrom(*raw); });
        // Queued: a close seen while this server is still reading from the socket waits for it.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { disconnected(socket); },
                Qt::QueuedConnection);
    }
}

void LoopbackHttpServer::readFrom(Connection& connection) {
    // Bytes are collected even while an answer is held, so nothing is lost before the release.
    connection.buffer += connection.socket->readAll();
    while (!connection.held && !connection.unfinished) {
        std::optional<HttpRequest> request = takeHttpRequest(connection.buffer);
        if (!request) {
            return;
        }
        // Recorded before answering, so a test can see a request whose answer is still held.
        requests_.push_back(*request);
        answer(connection, *request);
    }
}

void LoopbackHttpServer::disconnected(QTcpSocket* socket) {
    auto found = connections_.find(socket);
    if (found == connections_.end()) {
        return;
    }
    const Connection& connection = *found->second;
    if (connection.held || connection.unfinished || socket->bytesToWrite() > 0) {
        ++closedByClient_;
    }
    // Cut off first, because the readyRead handler points at the record erased next, while the
    // socket itself lives until the event loop deletes it.
    socket->disconnect(this);
    connections_.erase(found);
    socket->deleteLater();
}

}  // namespace lorvane::testing
