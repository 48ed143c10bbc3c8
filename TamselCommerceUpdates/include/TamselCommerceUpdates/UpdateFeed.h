// UpdateFeed: where the update checker gets the bytes of the versions feed, so the checker does
// not know whether they come from the web site or from a test.
#pragma once

#include <string>

#include "LorvaneAsync/Task.h"

namespace tamsel {

class UpdateFeed {
public:
    UpdateFeed() = default;
    UpdateFeed(const UpdateFeed&) = delete;
    UpdateFeed& operator=(const UpdateFeed&) = delete;
    virtual ~UpdateFeed() = default;

    // The bytes of the versions file, or an UpdateFailure and no other error.
    virtual lorvane::async::Task<std::string> fetch() = 0;
};

}  // namespace tamsel
