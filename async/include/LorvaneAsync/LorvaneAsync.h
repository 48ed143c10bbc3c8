// Umbrella header of the coroutine runtime: tasks, cancellation, task-local values, clocks, executors.
#pragma once
