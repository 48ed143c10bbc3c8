// Whether Apple Music content can be played right now and, when not, why; each state has one
// sentence for the user.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string_view>

namespace lorvane {

class MusicAccessState {
public:
    enum Value { checking, available, authorizationRequired, catalogPlaybackUnavailable, networkUnavailable,
                 serviceUnavailable };

    constexpr MusicAccessState(Value value) : value(value) {}  // NOLINT: a state is its case
    // The state for an error raised while reading access: a connection problem of URL loading
    // is networkUnavailable, everything else serviceUnavailable.
    explicit MusicAccessState(const std::exception& error);

    // The English sentence, which is also its localization key.
    std::string_view message() const;

    Value value;
    constexpr bool operator==(const MusicAccessState&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::MusicAccessState> {
    std::size_t operator()(lorvane::MusicAccessState state) const noexcept {
        return std::hash<int>{}(static_cast<int>(state.value));
    }
};
