// The update site's scripted answer: held back, cut short, or sent bit by bit.
#include "support/UpdateSiteServer.h"

#include <stdexcept>
#include <string>

#include <QTcpSocket>

namespace tamsel::testing {

// Serves one scripted answer to each request, at once or, when held, through a callback stored on
// the connection until release(). An answer left open marks its connection unfinished, and
// sendMore() writes only to connections so marked.
UpdateSiteServer::UpdateSiteServer() : LoopbackHttpServer("the update site") {}

UpdateSite UpdateSiteServer::site() const {
    const std::string text = "http://127.0.0.1:" + std::to_string(port());
    std::optional<UpdateSite> site = UpdateSite::make(text);
    // A refused address throws, so the optional is never read empty.
    if (!site) {
        throw std::invalid_argument("not a site: " + text);
    }
    return *site;
}

void UpdateSiteServer::answerWith(Answer answer) {
    answer_ = std::move(answer);
}

void UpdateSiteServer::release() {
    releaseHeld();
}

void UpdateSiteServer::sendMore(const QByteArray& bytes) {
    forEachConnection([&bytes](Connection& connection) {
        if (connection.unfinished) {
            connection.socket->write(bytes);
        }
    });
}

void UpdateSiteServer::answer(Connection& connection, const Request&) {
    if (answer_.held) {
        connection.held = [this, &connection] { send(connection); };
        return;
    }
    send(connection);
}

void UpdateSiteServer::send(Connection& connection) {
    write(connection, answer_);
    if (answer_.staysOpen) {
        connection.unfinished = true;
    } else if (!answer_.announcesLength || answer_.declaredLength) {
        // Without an announced length, closing is what ends the body; with a declared length above
        // the body's size, it leaves the answer short.
        connection.socket->disconnectFromHost();
    }
}

}  // namespace tamsel::testing
