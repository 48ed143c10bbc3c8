// A 128-bit universally unique identifier; its text is 36 characters with upper-case digits.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace lorvane {

class UUID {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The nil identifier (all zero); real identifiers come from random() or parse().
    constexpr UUID() = default;
    constexpr explicit UUID(const Bytes& bytes) : bytes_(bytes) {}

    // A random version 4 identifier from the system's cryptographic generator.
    static UUID random();

    // A random version 4 identifier from the given generator, for repeatable tests.
    template <std::uniform_random_bit_generator Generator>
    static UUID random(Generator& generator) {
        Bytes bytes{};
        std::uniform_int_distribution<int> byte(0, 255);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(generator));
        return withVersion4Bits(bytes);
    }

    // Accepts the 8-4-4-4-12 form with hexadecimal digits of either case.
    static std::optional<UUID> parse(std::string_view text);

    std::string uuidString() const;
    const Bytes& bytes() const { return bytes_; }

    constexpr auto operator<=>(const UUID&) const = default;
    constexpr bool operator==(const UUID&) const = default;

private:
    static UUID withVersion4Bits(Bytes bytes);

    Bytes bytes_{};
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::UUID> {
    std::size_t operator()(const lorvane::UUID& uuid) const noexcept {
        std::size_t h = 0;
        for (auto b : uuid.bytes()) h = h * 131 + b;
        return h;
    }
};
