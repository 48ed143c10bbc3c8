// Umbrella header of the core: the platform-free values and rules every other part uses.
#pragma once

#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/foundation/LogSink.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "LorvaneCore/foundation/StreamLogSink.h"
#include "LorvaneCore/foundation/URL.h"
