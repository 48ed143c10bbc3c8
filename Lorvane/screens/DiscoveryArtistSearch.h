// The artist picker's search: the typed text, the artists found for it, whether a search waits or
// runs and whether the last one failed. Every edit cancels the run under way and starts a new one
// that waits 0.35 s on the clock before it asks, so fast typing searches once for the final text;
// only the newest run, not cancelled, publishes its answer or clears the busy flag.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

class DiscoveryArtistSearch final : public QObject {
    Q_OBJECT
public:
    using Search = std::function<async::Task<std::vector<MusicResource>>(std::string term)>;
    static constexpr std::chrono::milliseconds pause{350};

    DiscoveryArtistSearch(Search search, async::Executor& executor, async::ContinuousClock& clock,
                          QObject* parent = nullptr);
    ~DiscoveryArtistSearch() override;

    const std::string& query() const { return query_; }
    const std::vector<MusicResource>& artists() const { return artists_; }
    bool isLoading() const { return isLoading_; }
    bool failed() const { return failed_; }

    void setQuery(std::string query);

signals:
    void changed();

private:
    static async::Task<void> run(QPointer<DiscoveryArtistSearch> self, std::string term, std::uint64_t number);
    bool isCurrent(std::uint64_t number) const { return number == runs_; }

    Search search_;
    async::Executor& executor_;
    async::ContinuousClock& clock_;
    std::string query_{};
    std::vector<MusicResource> artists_{};
    bool isLoading_ = false;
    bool failed_ = false;
    std::uint64_t runs_ = 0;
    async::TaskHandle<void> task_{};
};

}  // namespace lorvane
