// The pasteboard form of a music drag: a JSON envelope {"version": 1, "payload": {case: …}} of at
// most 262,144 bytes, read back with every limit checked before anything acts on it, whoever
// offered the data. Pure: runs on any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/navigation/MusicDrag.h"

namespace lorvane {

// Every refusal of a size, version or validation rule.
class MusicDragTransferError final : public Error {
public:
    enum class Case { invalidPayload };
    std::string description() const override { return "The dragged music item is not valid."; }
    std::string domain() const override { return "lorvane.MusicDrag.TransferError"; }
    int code() const override { return 0; }
};

struct MusicDragEnvelope {
    static constexpr std::size_t maximumBytes = 262'144;
    static constexpr std::size_t maximumItems = 200;
    static constexpr int version = 1;

    // The MIME type of the data: the bundle identifier followed by ".track-entry".
    static QString mimeType();

    // A song's cover passes when it is on the artwork host the program trusts (`trust`: Apple's
    // own, or the demo's stand-in for it), or is a library song's MusicKit reference.

    // Validates, writes and checks the size; throws MusicDragTransferError or the JSON error.
    static QByteArray encode(const MusicDrag& drag, const ArtworkTrust& trust = {});
    // Size first (before any parsing), then the whole document, then its version, then the
    // payload's validation. JSON structure errors keep the JSON decoder's error.
    static MusicDrag decode(const QByteArray& data, const ArtworkTrust& trust = {});

    static void validate(const MusicDrag& drag, const ArtworkTrust& trust = {});
    static void validateTrack(const Track& track, const ArtworkTrust& trust = {});
    // At most maximumBytes UTF-8 bytes, not blank when blanks are refused, no control character.
    static bool isValidText(std::string_view text, std::size_t maximumBytes, bool refusesBlank);
    // Unicode general categories Cc and Cf: tabs, line feeds, soft hyphens, joiners, marks.
    static bool containsControlCharacter(std::string_view text);
};

}  // namespace lorvane
