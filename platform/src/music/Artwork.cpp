// Filling an artwork template for one size.
#include "Platform/music/Artwork.h"

namespace lorvane::platform {

namespace {
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}
}  // namespace

std::optional<URL> Artwork::url(int width, int height) const {
    std::string text = urlTemplate;
    replaceAll(text, "{w}", std::to_string(width));
    replaceAll(text, "{h}", std::to_string(height));
    replaceAll(text, "{f}", "jpg");
    replaceAll(text, "{c}", "bb");
    return URL::make(text);
}

}  // namespace lorvane::platform
