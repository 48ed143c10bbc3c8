// The switch in front of the rating gateway: with remote writes forbidden (sandbox validation)
// nothing reaches Apple Music.
#pragma once

#include <memory>
#include <string>

#include "LorvaneCore/foundation/Error.h"
#include "Lorvane/taste/RatingGateway.h"

namespace lorvane {

class RatingSyncService {
public:
    class SyncError final : public Error {
    public:
        enum class Case { remoteWritesDisabled };
        Case errorCase() const { return Case::remoteWritesDisabled; }
        // The caller reports its own message.
        std::string description() const override { return "Remote rating writes are disabled."; }
        std::string domain() const override { return "lorvane.RatingSyncService.SyncError"; }
        int code() const override { return static_cast<int>(errorCase()); }
    };

    RatingSyncService(std::unique_ptr<RatingGateway> gateway, bool allowsRemoteWrites)
        : gateway_(std::move(gateway)), allowsRemoteWrites_(allowsRemoteWrites) {}

    bool allowsRemoteWrites() const { return allowsRemoteWrites_; }
    RatingGateway& gateway() const { return *gateway_; }

    async::Task<void> send(RatingMutation mutation);

private:
    std::unique_ptr<RatingGateway> gateway_;
    bool allowsRemoteWrites_;
};

}  // namespace lorvane
