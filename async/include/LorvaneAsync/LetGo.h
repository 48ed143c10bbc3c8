// letGo: frees a large shared value on the background work instead of the main loop. A library's
// worth of songs freed by its last owner on the main loop holds it for tens of milliseconds.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "LorvaneAsync/BackgroundWork.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneAsync/Task.h"

namespace lorvane::async {

namespace detail {

template <class Owner, class T>
Task<void> freeOn(Owner owner, BackgroundWork& work, std::shared_ptr<T> value) {
    // The work may have gone with its owner before the task began: the value goes here then.
    if (!owner) co_return;
    // The job is the value's last owner, and the work frees the job on its thread.
    std::function<void()> job = [kept = std::move(value)]() mutable { kept.reset(); };
    co_await work.run(std::move(job));
}

}  // namespace detail

// Where `value` has no other owner, it is freed by a job of `work` (a later turn on the main loop
// starts it); a value still shared goes here, which costs nothing. `owner` (a guarded pointer,
// false once gone) stands for whoever keeps the work: the job starts only while it is there.
template <class Owner, class T>
void letGo(Owner owner, BackgroundWork& work, Executor& executor, std::shared_ptr<T> value) {
    if (!value || value.use_count() > 1) return;
    spawn(executor, detail::freeOn(std::move(owner), work, std::move(value)));
}

}  // namespace lorvane::async
