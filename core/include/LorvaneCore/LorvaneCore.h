// Umbrella header of the core: the platform-free values and rules every other part uses.
#pragma once

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/foundation/LogSink.h"
#include "LorvaneCore/foundation/RawValue.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "LorvaneCore/foundation/StreamLogSink.h"
#include "LorvaneCore/foundation/Text.h"
#include "LorvaneCore/foundation/URL.h"
#include "LorvaneCore/foundation/URLError.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/foundation/WallClock.h"
