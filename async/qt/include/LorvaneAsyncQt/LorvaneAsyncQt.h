// Umbrella header of the runtime's Qt side: the main-loop executor, the system clock, offMain.
#pragma once

#include "LorvaneAsyncQt/OffMain.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneAsyncQt/SystemContinuousClock.h"
