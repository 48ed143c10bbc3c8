// Request parsing and answer heads for the loopback test servers.
#include "support/LoopbackHttp.h"

namespace lorvane::testing {

// Converts between raw bytes and the requests and answer heads that the loopback servers work
// with. Parsing takes one request at a time from the front of a connection's buffer and leaves the
// buffer untouched until the whole request is there, so callers can simply append bytes and try
// again. Answer heads are built from a status, the headers and an optional length.
QByteArray httpReasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

std::optional<QByteArray> HttpRequest::header(const QByteArray& name) const {
    for (const auto& [fieldName, value] : headers) {
        // Returns on the first match, so a repeated header yields its earliest value.
        if (fieldName.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<HttpRequest> takeHttpRequest(QByteArray& buffer) {
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    // Splitting at the line feed leaves a carriage return at the end, which trimming removes.
    // value() gives an empty array for a missing part, so a short request line leaves the method
    // or target empty.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    HttpRequest request;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    const qsizetype question = request.target.indexOf('?');
    // For "/songs?limit=5" the path is "/songs" and the query "limit=5".
    request.path = question < 0 ? request.target : request.target.left(question);
    request.query = question < 0 ? QByteArray() : request.target.mid(question + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Skips lines with no colon or with nothing before it.
        if (colon > 0) {
            request.headers.append(qMakePair(lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()));
        }
    }
    const qsizetype bodyLength = request.header("Content-Length").value_or("0").toLongLong();
    // With the blank line found at 40 and a body of 10, the buffer must hold 40 + 4 + 10 = 54
    // bytes.
    if (buffer.size() < headEnd + 4 + bodyLength) {
        return std::nullopt;
    }
    request.body = buffer.mid(headEnd + 4, bodyLength);
    // Bytes past this request stay in front for the next call, as a client may send several
    // requests in a row.
    buffer.remove(0, headEnd + 4 + bodyLength);
    return request;
}

QByteArray httpAnswerHead(int status, const HttpHeaderList& headers, std::optional<qint64> contentLength) {
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + " " + httpReasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : headers) {
        bytes += name + ": " + value + "\r\n";
    }
    if (contentLength) {
        bytes += "Content-Length: " + QByteArray::number(*contentLength) + "\r\n";
    } else {
        bytes += "Connection: close\r\n";
    }
    return bytes + "\r\n";
}

}  // namespace lorvane::testing
