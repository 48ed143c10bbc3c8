// The models the preferences window and its panes are given by the composition root.
#pragma once

namespace lorvane {

class Library;
class PreferencesHost;
class PreferencesNavigation;
class Taste;
class UserData;
class WallClock;

struct PreferencesParts {
    PreferencesHost& host;
    UserData& userData;
    Library& library;
    Taste& taste;
    const WallClock& wallClock;
    PreferencesNavigation& navigation;
};

}  // namespace lorvane
