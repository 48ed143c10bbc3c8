// UserCloudGateway: the transport of the synced replica, as the sync coordinator sees it: who the
// account is, the one record's replica and change tag, and a save over the record last read.
#pragma once

#include <optional>
#include <string>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/storage/UserCloudReplica.h"

namespace lorvane {

class UserCloudGateway {
public:
    struct Fetched {
        UserCloudReplica replica;
        // Absent when there is no record yet.
        std::optional<std::string> changeTag;
    };

    virtual ~UserCloudGateway() = default;

    virtual async::Task<std::string> accountIdentity() = 0;
    virtual async::Task<Fetched> fetchReplica(std::string expectedAccount) = 0;
    virtual async::Task<void> saveReplica(UserCloudReplica replica, std::optional<std::string> changeTag,
                                          std::string expectedAccount) = 0;
};

}  // namespace lorvane
