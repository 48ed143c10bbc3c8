// Umbrella header of the runtime's Qt side: the main-loop executor, the system clock, offMain,
// the wait for a signal.
#pragma once

#include "LorvaneAsyncQt/NextEmission.h"
#include "LorvaneAsyncQt/OffMain.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneAsyncQt/SystemContinuousClock.h"
