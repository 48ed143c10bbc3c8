// Reading a snapshot run's request from its launch arguments.
#include "Lorvane/snapshot/SnapshotRequest.h"

#include <charconv>
#include <cmath>

#include "Lorvane/snapshot/SnapshotFlags.h"

namespace lorvane {

namespace {

// The whole text must be a number: "1380" passes, while "1380pt" fails because parsing stops
// before its end. Empty text is a parse error, and "inf" parses but is refused as not finite, as
// are zero and negative numbers.
std::optional<double> positiveNumber(const std::string& text) {
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number) || number <= 0) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

// The result is either the request or a message for the first argument found wrong. The output
// file is the one required argument; a flag that is absent leaves the default of its field.
std::variant<SnapshotRequest, std::string> SnapshotRequest::read(const std::vector<std::string>& arguments) {
    SnapshotRequest request;
    const auto output = SnapshotFlags::value(arguments, "--snapshot-output=");
    if (!output || output->empty()) return std::string("a snapshot run needs --snapshot-output=FILE.png");
    request.output = *output;
    if (const auto scene = SnapshotFlags::value(arguments, "--scene=")) {
        if (scene->empty()) return std::string("--scene= needs a scene name");
        request.scene = *scene;
    }
    if (const auto width = SnapshotFlags::value(arguments, "--snapshot-width=")) {
        const auto points = positiveNumber(*width);
        // The upper limit is inclusive: 10000 is accepted and 10001 refused.
        if (!points || *points > widestWidth) return "--snapshot-width= is not a width in points: " + *width;
        request.width = *points;
    }
    if (const auto locale = SnapshotFlags::value(arguments, "--snapshot-locale=")) {
        if (locale->empty()) return std::string("--snapshot-locale= needs a locale identifier");
        request.localeIdentifier = *locale;
    }
    return request;
}

}  // namespace lorvane
