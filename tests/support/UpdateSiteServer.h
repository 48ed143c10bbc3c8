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

    // Held answers go out at release(); a declared length larger than the body, with the
    // connection then closed, cuts the answer short.
    struct Answer : lorvane::testing::HttpAnswerOf<Answer> {
        // After the body the connection stays open (with no announced length: more may follow).
        bool staysOpen = false;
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
