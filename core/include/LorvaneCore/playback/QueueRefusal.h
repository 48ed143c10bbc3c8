// A queue request that the playback model turns down itself, with the text the user reads.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class QueueRefusal final : public Error {
public:
    enum class Case { excludedFromAutomaticPlayback, currentEntryInUse };

    explicit QueueRefusal(Case errorCase) : case_(errorCase) {}

    Case errorCase() const { return case_; }
    std::string description() const override;
    std::string domain() const override { return "lorvane.QueueRefusal"; }
    int code() const override { return static_cast<int>(case_); }

    bool operator==(const QueueRefusal& other) const { return case_ == other.case_; }

private:
    Case case_;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::QueueRefusal> {
    std::size_t operator()(const lorvane::QueueRefusal& error) const noexcept {
        return std::hash<int>{}(error.code());
    }
};
