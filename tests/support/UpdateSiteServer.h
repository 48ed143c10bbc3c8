// UpdateSiteServer: the maker's web site on 127.0.0.1 (an in-thread QTcpServer on the test's event
// loop) answering every request as the test scripts it, keeping what it received, and able to
// hold an answer back or send a body bit by bit.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

#include "TamselCommerceUpdates/UpdateSite.h"
#include "support/LoopbackHttp.h"

class QTcpSocket;

namespace tamsel::testing {

class UpdateSiteServer final : public QObject {
    Q_OBJECT

public:
    using HeaderList = lorvane::testing::HttpHeaderList;
    using Request = lorvane::testing::HttpRequest;

    struct Answer {
        int status = 200;
        HeaderList headers;
        QByteArray body;
        // Without it the body has no announced length and lasts until the connection closes.
        bool announcesLength = true;
        // After the body the connection stays open (with no announced length: more may follow).
        bool staysOpen = false;
        // Nothing at all is sent until release().
        bool held = false;
        // The Content-Length announced in place of the body's size; with more than the body
        // holds and the connection then closed, the answer is cut short.
        std::optional<qint64> declaredLength;

        // A JSON body with status 200, or the given status.
        static Answer json(QByteArray body, int status = 200);
        Answer& withHeader(QByteArray name, QByteArray value);
    };

    UpdateSiteServer();
    ~UpdateSiteServer() override;

    // http://127.0.0.1:PORT
    UpdateSite site() const;

    // The answer to every request from now on.
    void answerWith(Answer answer);
    // Sends every held answer.
    void release();
    // Adds bytes to every answer sent with staysOpen.
    void sendMore(const QByteArray& bytes);

    int heldCount() const;
    const std::vector<Request>& requests() const { return requests_; }
    // Connections the client closed while their answer was held, unfinished or still being sent.
    int closedByClientCount() const { return closedByClient_; }

private:
    struct Connection {
        QTcpSocket* socket = nullptr;
        QByteArray buffer;
        bool held = false;
        bool open = false;
    };

    void accept();
    void readFrom(Connection& connection);
    void send(Connection& connection);
    void disconnected(QTcpSocket* socket);

    QTcpServer server_;
    Answer answer_;
    std::map<QTcpSocket*, std::unique_ptr<Connection>> connections_;
    std::vector<Request> requests_;
    int closedByClient_ = 0;
};

}  // namespace tamsel::testing
