// The demo's generated covers: a BMP written by hand, so the platform layer needs no image library.
#include "Platform/artwork/DemoArtworkSource.h"

#include <array>
#include <cstdint>

namespace lorvane::platform {

namespace {

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The address without the size it asks for: a demo address ends in "<w>x<h><crop>.<format>", and
// every size of one cover must draw the same picture, so the last path segment is left out.
std::string coverIdentity(const URL& url) {
    const std::string path = url.path();
    const std::size_t slash = path.rfind('/');
    return url.host().value_or(std::string()) + (slash == std::string::npos ? path : path.substr(0, slash));
}

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

async::Task<std::optional<std::string>> DemoArtworkSource::fetch(URL url) {
    co_return cover(url);
}

std::string DemoArtworkSource::cover(const URL& url) {
    const std::uint64_t hash = fnv1a(coverIdentity(url));
    const std::array<std::uint8_t, 3> first{std::uint8_t(hash), std::uint8_t(hash >> 8), std::uint8_t(hash >> 16)};
    const std::array<std::uint8_t, 3> second{std::uint8_t(hash >> 24), std::uint8_t(hash >> 32),
                                             std::uint8_t(hash >> 40)};
    const int stripe = 8 + int((hash >> 48) % 40);
    const int slant = int((hash >> 56) % 3);

    constexpr int side = coverSide;
    constexpr std::uint32_t rowBytes = side * 3;  // a multiple of four already
    constexpr std::uint32_t pixelBytes = rowBytes * side;
    std::string out;
    out.reserve(54 + pixelBytes);
    out += "BM";
    putLittleEndian(out, 54 + pixelBytes, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 54, 4);
    putLittleEndian(out, 40, 4);  // the info header
    putLittleEndian(out, side, 4);
    putLittleEndian(out, side, 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 24, 2);
    putLittleEndian(out, 0, 4);  // uncompressed
    putLittleEndian(out, pixelBytes, 4);
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 0, 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const auto& colour = ((x + slant * y) / stripe) % 2 == 0 ? first : second;
            out.push_back(static_cast<char>(colour[2]));  // BMP stores blue, green, red
            out.push_back(static_cast<char>(colour[1]));
            out.push_back(static_cast<char>(colour[0]));
        }
    }
    return out;
}

}  // namespace lorvane::platform
