/*
 * Swaps the posted jobs out under the lock and runs them with the lock released, so a running job
 * can post again without deadlock.
 */
#include "engine/core/main_queue.h"

namespace eng {

void MainQueue::post(std::function<void()> job) {
    if (!job) return;
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
}

void MainQueue::drain() {
    {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) return;
        running_.swap(jobs_);
    }
    for (auto& job : running_) job();
    running_.clear();
}

bool MainQueue::empty() const {
    std::lock_guard lock(mutex_);
    return jobs_.empty();
}

}  // namespace eng
