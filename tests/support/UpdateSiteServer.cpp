// A minimal HTTP/1.1 server: request heads parsed from the socket, answered with the scripted answer.
#include "support/UpdateSiteServer.h"

#include <stdexcept>
#include <string>

#include <QHostAddress>
#include <QTcpSocket>

namespace tamsel::testing {

UpdateSiteServer::Answer UpdateSiteServer::Answer::json(QByteArray body, int status) {
    Answer answer;
    answer.status = status;
    answer.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    answer.body = std::move(body);
    return answer;
}

UpdateSiteServer::Answer& UpdateSiteServer::Answer::withHeader(QByteArray name, QByteArray value) {
    headers.append(qMakePair(std::move(name), std::move(value)));
    return *this;
}

UpdateSiteServer::UpdateSiteServer() {
    connect(&server_, &QTcpServer::newConnection, this, &UpdateSiteServer::accept);
    if (!server_.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("the update site cannot listen: " + server_.errorString().toStdString());
    }
}

UpdateSiteServer::~UpdateSiteServer() {
    // Sockets die with the server; none may call back into this half-destroyed object.
    for (auto& [socket, connection] : connections_) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
    connections_.clear();
}

UpdateSite UpdateSiteServer::site() const {
    const std::string text = "http://127.0.0.1:" + std::to_string(server_.serverPort());
    std::optional<UpdateSite> site = UpdateSite::make(text);
    if (!site) {
        throw std::invalid_argument("not a site: " + text);
    }
    return *site;
}

void UpdateSiteServer::answerWith(Answer answer) {
    answer_ = std::move(answer);
}

void UpdateSiteServer::release() {
    for (auto& [socket, connection] : connections_) {
        if (connection->held) {
            connection->held = false;
            send(*connection);
        }
    }
}

void UpdateSiteServer::sendMore(const QByteArray& bytes) {
    for (auto& [socket, connection] : connections_) {
        if (connection->open) {
            socket->write(bytes);
        }
    }
}

int UpdateSiteServer::heldCount() const {
    int count = 0;
    for (const auto& [socket, connection] : connections_) {
        count += connection->held ? 1 : 0;
    }
    return count;
}

void UpdateSiteServer::accept() {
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

void UpdateSiteServer::readFrom(Connection& connection) {
    connection.buffer += connection.socket->readAll();
    while (!connection.held && !connection.open) {
        std::optional<Request> request = lorvane::testing::takeHttpRequest(connection.buffer);
        if (!request) {
            return;
        }
        requests_.push_back(std::move(*request));
        if (answer_.held) {
            connection.held = true;
            return;
        }
        send(connection);
    }
}

void UpdateSiteServer::send(Connection& connection) {
    const std::optional<qint64> length =
        answer_.announcesLength ? std::optional(answer_.declaredLength.value_or(answer_.body.size())) : std::nullopt;
    connection.socket->write(lorvane::testing::httpAnswerHead(answer_.status, answer_.headers, length) + answer_.body);
    if (answer_.staysOpen) {
        connection.open = true;
    } else if (!answer_.announcesLength || answer_.declaredLength) {
        connection.socket->disconnectFromHost();
    }
}

void UpdateSiteServer::disconnected(QTcpSocket* socket) {
    auto found = connections_.find(socket);
    if (found == connections_.end()) {
        return;
    }
    const Connection& connection = *found->second;
    if (connection.held || connection.open || socket->bytesToWrite() > 0) {
        ++closedByClient_;
    }
    socket->disconnect(this);
    connections_.erase(found);
    socket->deleteLater();
}

}  // namespace tamsel::testing
