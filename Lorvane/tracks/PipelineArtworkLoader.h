// The artwork loader over the application's artwork pipeline and native artwork broker.
#pragma once

#include "Lorvane/artwork/ArtworkPipeline.h"
#include "Lorvane/artwork/NativeArtworkBroker.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "LorvaneAsync/Executor.h"

namespace lorvane {

class PipelineArtworkLoader final : public ArtworkLoader {
public:
    // All three outlive the loader; a load still running when it dies answers nothing.
    PipelineArtworkLoader(ArtworkPipeline& pipeline, NativeArtworkBroker& broker, async::Executor& executor);
    ~PipelineArtworkLoader() override;

    bool isTrusted(const URL& url) const override { return pipeline_.isTrusted(url); }
    std::uint64_t nativeRevision() const override { return broker_.revision(); }
    void load(const std::optional<URL>& url, int pixelSize, Done done) override;

private:
    ArtworkPipeline& pipeline_;
    NativeArtworkBroker& broker_;
    async::Executor& executor_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lorvane
