// UpdateSiteServer: the maker's web site on 127.0.0.1 (an in-thread QTcpServer on the test's event
// loop) answering every request as the test scripts it, keeping what it received, and able to
// hold an answer back or send a body bit by bit.
#pragma once

#include <optional>

#include <QByteArray>
#include <QObject>

#include "TamselCommerceUpdates/UpdateSite.h"
#include "support/LoopbackHttpServer.h"

namespace tamsel::testing {

class UpdateSiteServer final : public lorvane::testing::LoopbackHttpServer {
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

    // http://127.0.0.1:PORT
    UpdateSite site() const;

    // The answer to every request from now on.
    void answerWith(Answer answer);
    // Sends every held answer.
    void release();
    // Adds bytes to every answer sent with staysOpen.
    void sendMore(const QByteArray& bytes);

private:
    void answer(Connection& connection, const Request& request) override;
    // Sends the answer scripted at the time it goes out.
    void send(Connection& connection);

    Answer answer_;
};

}  // namespace tamsel::testing
