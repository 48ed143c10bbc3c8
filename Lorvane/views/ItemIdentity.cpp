// The identity texts: the kind of identifier first, so a song and an album of one raw text differ.
#include "Lorvane/views/ItemIdentity.h"

#include "LorvaneCore/model/ResourceKind.h"
#include "LorvaneCore/model/ResourceOrigin.h"

namespace lorvane::ItemIdentity {

QString of(const ResourceID& id) {
    return QStringLiteral("resource/%1/%2/%3")
        .arg(int(id.origin))
        .arg(int(id.kind))
        .arg(QString::fromStdString(id.rawValue));
}

QString of(const UUID& id) { return QStringLiteral("entry/") + QString::fromStdString(id.uuidString()); }

QString of(const TrackSelectionID& id) {
    return std::visit([](const auto& each) { return of(each); }, id.payload());
}

}  // namespace lorvane::ItemIdentity
