// The HTTP/1.1 framing the loopback test servers share: requests taken whole off a connection's
// buffer, and the head of each scripted answer.
#pragma once

#include <optional>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QPair>

namespace lorvane::testing {

using HttpHeaderList = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;
    QByteArray target;  // the path with its query, as sent
    QByteArray path;
    QByteArray query;
    HttpHeaderList headers;
    QByteArray body;

    // The value of the header named name in any case.
    std::optional<QByteArray> header(const QByteArray& name) const;
};

// What every scripted answer holds: its status, headers and body, and how the body is announced.
struct HttpAnswer {
    int status = 200;
    HttpHeaderList headers;
    QByteArray body;
    // The Content-Length announced in place of the body's size; with more than the body holds,
    // the answer is cut short.
    std::optional<qint64> declaredLength;
    // Without it no Content-Length is sent: the body lasts until the connection closes.
    bool announcesLength = true;
    // Nothing at all is sent until the server releases it.
    bool held = false;

    // The Content-Length the head announces, if any.
    std::optional<qint64> announcedLength() const {
        return announcesLength ? std::optional(declaredLength.value_or(body.size())) : std::nullopt;
    }
};

// A server's own answer type, with the factories every server offers returning it.
template <class Answer>
struct HttpAnswerOf : HttpAnswer {
    // A JSON body with status 200, or the given status.
    static Answer json(QByteArray body, int status = 200) {
        Answer answer;
        answer.status = status;
        answer.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        answer.body = std::move(body);
        return answer;
    }
    Answer& withHeader(QByteArray name, QByteArray value) {
        headers.append(qMakePair(std::move(name), std::move(value)));
        return static_cast<Answer&>(*this);
    }
};

// The first request in buffer, removed from it; none while its head or body is still arriving.
std::optional<HttpRequest> takeHttpRequest(QByteArray& buffer);

// "OK", "Not Found", ... for the statuses the tests use; "Status" for any other.
QByteArray httpReasonPhrase(int status);

// The status line and headers up to the blank line. With no content length the body lasts until
// the connection closes, which the head says.
QByteArray httpAnswerHead(int status, const HttpHeaderList& headers, std::optional<qint64> contentLength);

}  // namespace lorvane::testing
