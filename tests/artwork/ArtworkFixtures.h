// Pictures for the artwork tests: encoded covers of a given size, and a PNG whose header claims
// a picture far larger than its few bytes could ever hold.
#pragma once

#include <cstdint>
#include <string>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace lorvane::testing {

inline QByteArray encodedCover(int width, int height, const char* format = "PNG", QColor colour = QColor(200, 40, 90)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The CRC of PNG chunks (ISO 3309), so the patched header is one the decoder believes.
inline std::uint32_t pngCRC(const char* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real 1 × 1 PNG whose header is rewritten to claim width × height pixels.
inline QByteArray decompressionBomb(std::uint32_t width, std::uint32_t height) {
    QByteArray bytes = encodedCover(1, 1);
    // Signature (8), then the header chunk: length (4), "IHDR" (4), width, height, ..., CRC.
    auto put = [&](int at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
    };
    put(16, width);
    put(20, height);
    put(29, pngCRC(bytes.constData() + 12, 17));
    return bytes;
}

}  // namespace lorvane::testing
