// LoopbackHttpServer: the connection keeping the loopback test servers share: an in-thread
// QTcpServer on 127.0.0.1, each request taken whole off its connection and handed to answer().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

#include "support/LoopbackHttp.h"

class QTcpSocket;

namespace lorvane::testing {

class LoopbackHttpServer : public QObject {
    Q_OBJECT

public:
    ~LoopbackHttpServer() override;

    quint16 port() const;
    // Connections whose answer is held back.
    int heldCount() const;
    const std::vector<HttpRequest>& requests() const { return requests_; }
    // Connections the client closed while their answer was held, unfinished or still being sent.
    int closedByClientCount() const { return closedByClient_; }

protected:
    struct Connection {
        QTcpSocket* socket = nullptr;
        QByteArray buffer;
        // Sends the answer held back; the connection reads nothing more meanwhile.
        std::function<void()> held;
        // An answer left unfinished on the open connection; nothing more is read from it.
        bool unfinished = false;
    };

    // name says which server could not listen.
    explicit LoopbackHttpServer(const char* name, QObject* parent = nullptr);

    // Answers request, received on connection: writes it, or sets connection.held.
    virtual void answer(Connection& connection, const HttpRequest& request) = 0;

    // The status line, the headers and body, announced as the answer says.
    static void write(Connection& connection, const HttpAnswer& answer);
    // Sends every held answer, then answers the requests that arrived behind them.
    void releaseHeld();
    void forEachConnection(const std::function<void(Connection&)>& visit);

private:
    void accept();
    void readFrom(Connection& connection);
    void disconnected(QTcpSocket* socket);

    QTcpServer server_;
    std::map<QTcpSocket*, std::unique_ptr<Connection>> connections_;
    std::vector<HttpRequest> requests_;
    int closedByClient_ = 0;
};

}  // namespace lorvane::testing
