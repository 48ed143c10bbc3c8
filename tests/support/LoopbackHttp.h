// The HTTP/1.1 framing the loopback test servers share: requests taken whole off a connection's
// buffer, and the head of each scripted answer.
#pragma once

#include <optional>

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

// The first request in buffer, removed from it; none while its head or body is still arriving.
std::optional<HttpRequest> takeHttpRequest(QByteArray& buffer);

// "OK", "Not Found", ... for the statuses the tests use; "Status" for any other.
QByteArray httpReasonPhrase(int status);

// The status line and headers up to the blank line. With no content length the body lasts until
// the connection closes, which the head says.
QByteArray httpAnswerHead(int status, const HttpHeaderList& headers, std::optional<qint64> contentLength);

}  // namespace lorvane::testing
