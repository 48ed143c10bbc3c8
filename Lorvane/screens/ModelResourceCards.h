// The resource cards' actions over the models: opening through navigation (a station plays),
// pinning through the collections, the pin state from the user's snapshot.
#pragma once

#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/pages/ResourceCardActions.h"
#include "Lorvane/storage/Collections.h"
#include "Lorvane/storage/UserData.h"
#include "LorvaneAsync/Executor.h"

namespace lorvane {

class ModelResourceCards final : public ResourceCardActions {
    Q_OBJECT
public:
    ModelResourceCards(Navigation& navigation, Collections& collections, UserData& userData,
                       async::Executor& executor, QObject* parent = nullptr);

    void open(const MusicResource& resource) override;
    void togglePin(const MusicResource& resource) override;
    bool isPinned(const ResourceID& id) const override;

private:
    Navigation& navigation_;
    Collections& collections_;
    UserData& userData_;
    async::Executor& executor_;
};

}  // namespace lorvane
