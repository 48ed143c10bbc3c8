// A minimal HTTP/1.1 server: request heads parsed from the socket, answered with the scripted answer.
#include "UpdateSiteServer.h"

#include <stdexcept>
#include <string>

#include <QHostAddress>
#include <QTcpSocket>

namespace tamsel::testing {

// Plays the update site on the loopback address, so that tests can drive update code over real
// sockets. accept gives a new socket its Connection, readFrom cuts request heads out of the buffer
// and logs them, and send writes the one shared answer_, read at the moment of sending. A held
// answer parks the connection until release, and one that stays open lets sendMore add bytes. The
// slots run from Qt's event loop, so a test has to let events run before it looks at the results.
std::optional<QByteArray> UpdateSiteServer::Request::header(const QByteArray& name) const {
    for (const auto& [fieldName, value] : headers) {
        if (fieldName.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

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
        // Goes before abort, which emits disconnected, and also cuts the readyRead lambda that
        // holds a raw Connection pointer.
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

// Also decides what held requests get: send reads answer_ at release, so an answer set in between
// replaces the one they were held under.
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
    // One newConnection signal can stand for several waiting sockets, so the queue is drained
    // until it returns null.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        // Stays valid for the lambda while the map changes, since the Connection lives on the heap
        // until its entry is erased.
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
    // GET requests only: a request ends with its head.
    while (!connection.held && !connection.open) {
        // Bytes may arrive in pieces or hold several requests: an unfinished head waits in the
        // buffer, and a finished one is cut off with its four-byte end mark.
        const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return;
        }
        const QList<QByteArray> lines = connection.buffer.left(headEnd).split('\n');
        connection.buffer.remove(0, headEnd + 4);
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Request request;
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0) {
                request.headers.append(qMakePair(lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()));
            }
        }
        requests_.push_back(std::move(request));
        if (answer_.held) {
            connection.held = true;
            return;
        }
        send(connection);
    }
}

void UpdateSiteServer::send(Connection& connection) {
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(answer_.status) + " Status\r\n";
    for (const auto& [name, value] : answer_.headers) {
        bytes += name + ": " + value + "\r\n";
    }
    if (answer_.announcesLength) {
        // declaredLength may differ from the body: with 10 declared and 5 bytes sent, the close
        // below leaves the client 5 short.
        bytes += "Content-Length: " + QByteArray::number(answer_.declaredLength.value_or(answer_.body.size())) + "\r\n";
    } else {
        bytes += "Connection: close\r\n";
    }
    bytes += "\r\n" + answer_.body;
    connection.socket->write(bytes);
    if (answer_.staysOpen) {
        connection.open = true;
    } else if (!answer_.announcesLength || answer_.declaredLength) {
        // With no length announced, the close marks the end of the body. disconnectFromHost lets
        // the written bytes go out first, unlike abort.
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
    // Cuts the readyRead lambda before the erase below frees the Connection it points to. The
    // local reference must not be used after that either.
    socket->disconnect(this);
    connections_.erase(found);
    socket->deleteLater();
}

}  // namespace tamsel::testing
