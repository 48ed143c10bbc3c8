// A remote command turned down, with the script error number and the message the caller reads.
#pragma once

#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

class RemoteRefusal final : public Error {
public:
    enum class Case { noAccess, nothingToPlay };
    static constexpr int scriptErrorNumber = -10000;

    explicit RemoteRefusal(Case errorCase) : case_(errorCase) {}

    Case errorCase() const { return case_; }
    std::string message() const;
    std::string description() const override { return message(); }
    std::string domain() const override { return "lorvane.RemoteRefusal"; }
    int code() const override { return static_cast<int>(case_); }

    bool operator==(const RemoteRefusal& other) const { return case_ == other.case_; }

private:
    Case case_;
};

}  // namespace lorvane
