// What a resource card does and reads, narrowed to one interface: open the resource (a station
// plays instead), pin or unpin it, and whether it is pinned. `changed` fires when the pins change.
#pragma once

#include <QObject>

#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

class ResourceCardActions : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void open(const MusicResource& resource) = 0;
    virtual void togglePin(const MusicResource& resource) = 0;
    virtual bool isPinned(const ResourceID& id) const = 0;
    // False: the cards have no pin menu.
    virtual bool pins() const { return true; }
    // The symbol a card without artwork shows on its placeholder; empty: the title's initials.
    virtual QString placeholderSymbol(const MusicResource&) const { return {}; }

signals:
    void changed();
};

}  // namespace lorvane
