// Why a snapshot render wrote nothing: the preview window asked for a scene it does not serve,
// the capture gave no image, or the file could not be written (with the file system's reason).
#pragma once

#include <string>
#include <utility>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class SnapshotError final : public Error {
public:
    enum class Case { featureUnsupported, fileWriteUnknown, fileWrite };

    explicit SnapshotError(Case which, std::string detail = {}) : case_(which), detail_(std::move(detail)) {}

    Case which() const { return case_; }
    std::string description() const override;
    std::string domain() const override { return "lorvane.SnapshotError"; }
    int code() const override { return static_cast<int>(case_) + 1; }

private:
    Case case_;
    std::string detail_;
};

}  // namespace lorvane
