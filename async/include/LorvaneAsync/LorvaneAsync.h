// Umbrella header of the coroutine runtime: tasks, cancellation, task-local values, clocks, executors.
#pragma once

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneAsync/NextTurn.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskGroup.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneAsync/TaskLocal.h"
#include "LorvaneAsync/TaskScope.h"
#include "LorvaneAsync/AsyncStream.h"
