// Umbrella header of the core: the platform-free values and rules every other part uses.
#pragma once

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/RawValue.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/model/LibraryArtistSource.h"
#include "LorvaneCore/model/LibraryPlaylistSource.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/ResourceKind.h"
#include "LorvaneCore/model/ResourceOrigin.h"
