// UpdateFailure: the three ways a check of the versions feed can end without a usable answer.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/foundation/RawValue.h"

namespace tamsel {

class UpdateFailure final : public lorvane::Error {
public:
    enum class Case {
        unreachable,    // no usable answer arrived
        unreadable,     // an answer came, too large or not a versions file
        unknownFormat,  // a versions file of another format
    };

    explicit UpdateFailure(Case failure) : case_(failure) {}

    Case failure() const { return case_; }

    // The case's name: never shown to the user (no failure is), only logged.
    std::string description() const override;
    std::string domain() const override { return "tamsel.UpdateFailure"; }
    int code() const override { return static_cast<int>(case_); }

    friend bool operator==(const UpdateFailure& a, const UpdateFailure& b) { return a.case_ == b.case_; }

private:
    Case case_;
};

}  // namespace tamsel

template <>
struct lorvane::RawValues<tamsel::UpdateFailure::Case> {
    using C = tamsel::UpdateFailure::Case;
    static constexpr std::string_view typeName = "UpdateFailure";
    static constexpr std::array cases{
        std::pair{C::unreachable, std::string_view("unreachable")},
        std::pair{C::unreadable, std::string_view("unreadable")},
        std::pair{C::unknownFormat, std::string_view("unknownFormat")},
    };
};

template <>
struct std::hash<tamsel::UpdateFailure> {
    std::size_t operator()(const tamsel::UpdateFailure& failure) const noexcept {
        return std::hash<int>{}(static_cast<int>(failure.failure()));
    }
};
