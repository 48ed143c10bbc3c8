// One page of the web API's library playlists ("/v1/me/library/playlists") as the playlist
// reader decodes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane {

// Decoded strictly: a missing or null required member, or a member of the wrong JSON type,
// fails the whole page with json::DecodingError. Members not listed are ignored.
struct LibraryPlaylistPage {
    struct Entry {
        struct Attributes {
            struct Artwork {
                // The URL template with "{w}" and "{h}".
                std::string url;
            };

            std::string name;
            std::optional<Artwork> artwork;
        };

        struct Relationships {
            struct Catalog {
                struct Entry {
                    struct Attributes {
                        std::optional<LibraryPlaylistPage::Entry::Attributes::Artwork> artwork;
                    };

                    std::string id;
                    std::string type;
                    std::optional<Attributes> attributes;
                };

                std::vector<Entry> data;
            };

            std::optional<Catalog> catalog;
        };

        std::string id;
        std::string type;
        Attributes attributes;
        std::optional<Relationships> relationships;
    };

    std::vector<Entry> data;
    std::optional<std::string> next;

    static LibraryPlaylistPage decode(std::string_view bytes);
};

}  // namespace lorvane
