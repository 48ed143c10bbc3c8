// Card actions on the models.
#include "Lorvane/screens/ModelResourceCards.h"

#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/model/PinList.h"

namespace lorvane {

// Carries out a resource card's actions on the models: open() runs navigation's open as a task on
// the executor, a pin toggle goes to Collections, and isPinned() looks in the current snapshot. A
// new snapshot raises changed(), the moment to ask for the pin state again.
ModelResourceCards::ModelResourceCards(Navigation& navigation, Collections& collections, UserData& userData,
                                       async::Executor& executor, QObject* parent)
    : ResourceCardActions(parent),
      navigation_(navigation),
      collections_(collections),
      userData_(userData),
      executor_(executor) {
    connect(&userData_, &UserData::snapshotChanged, this, &ResourceCardActions::changed);
}

void ModelResourceCards::open(const MusicResource& resource) { async::spawn(executor_, navigation_.open(resource)); }

void ModelResourceCards::togglePin(const MusicResource& resource) { collections_.togglePin(resource); }

bool ModelResourceCards::isPinned(const ResourceID& id) const { return PinList::isPinned(id, userData_.snapshot().pins); }

}  // namespace lorvane
