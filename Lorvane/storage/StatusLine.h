// StatusLine: the one-line status the window shows, which a model may write and, to clear only its
// own text, read back.
#pragma once

#include <optional>
#include <string>

namespace lorvane {

class StatusLine {
public:
    virtual ~StatusLine() = default;
    virtual const std::optional<std::string>& statusMessage() const = 0;
    virtual void setStatusMessage(std::optional<std::string> message) = 0;
};

}  // namespace lorvane
