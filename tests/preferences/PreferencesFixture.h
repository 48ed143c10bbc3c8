// The preferences over a launched demo application model, as the composition root assembles them.
#pragma once

#include "app/AppFixture.h"
#include "support/WidgetRender.h"

#include "Lorvane/app/AppPreferences.h"
#include "Lorvane/preferences/PreferencesView.h"

namespace lorvane::testing {

class PreferencesFixture : public AppFixture {
protected:
    void SetUp() override {
        model = makeModel();
        launch(*model);
        preferences = std::make_unique<AppPreferences>(*model);
    }
    void TearDown() override {
        preferences.reset();
        model.reset();
    }
    PreferencesParts parts() {
        return {preferences->host(), model->userData(), model->library(), model->taste(), model->wallClock(),
                preferences->navigation()};
    }
    // Runs the queued refreshes the models' signals asked for, as the event loop would.
    static void deliver() { test::settle(); }

    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppPreferences> preferences;
};

}  // namespace lorvane::testing
