// Loading artwork through the pipeline or the broker.
#include "Lorvane/tracks/PipelineArtworkLoader.h"

#include "LorvaneAsync/Spawn.h"

namespace lorvane {

namespace {

// Fetches one picture as a coroutine and hands it to a callback. The loader's load picks the
// route: an address the pipeline does not trust is first turned by the broker into one for a
// square of the pixel size, while a trusted or absent one goes straight to the pipeline. After
// each wait the weak token is tested before going on, so a loader destroyed meanwhile gets no
// answer.
async::Task<void> loadPicture(ArtworkPipeline* pipeline, NativeArtworkBroker* broker, std::weak_ptr<bool> alive,
                              std::optional<URL> url, int pixelSize, bool native, ArtworkLoader::Done done) {
    std::optional<URL> address = url;
    if (native && url) {
        const std::optional<platform::Artwork> artwork = co_await broker->artwork(*url);
        if (alive.expired()) co_return;
        address = artwork ? artwork->url(pixelSize, pixelSize) : std::nullopt;
        // Without an address from the broker the answer is an empty picture, and the pipeline is
        // not asked.
        if (!address) {
            done(std::nullopt);
            co_return;
        }
    }
    std::optional<QImage> image = co_await pipeline->image(address, pixelSize);
    if (alive.expired()) co_return;
    done(std::move(image));
}

}  // namespace

PipelineArtworkLoader::PipelineArtworkLoader(ArtworkPipeline& pipeline, NativeArtworkBroker& broker,
                                             async::Executor& executor)
    : pipeline_(pipeline), broker_(broker), executor_(executor) {}

PipelineArtworkLoader::~PipelineArtworkLoader() = default;

void PipelineArtworkLoader::load(const std::optional<URL>& url, int pixelSize, Done done) {
    const bool native = url && !pipeline_.isTrusted(*url);
    async::spawn(executor_, loadPicture(&pipeline_, &broker_, alive_, url, pixelSize, native, std::move(done)));
}

}  // namespace lorvane
