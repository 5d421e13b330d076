#pragma once
// Work handed to the engine's own thread from other threads (host callbacks arrive on the
// host's thread). post() may be called from any thread; drain() runs on the engine thread at
// the start of every frame, so a job posted between two frames is seen by the next one.
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainQueue {
public:
    void post(std::function<void()> job);
    // Runs every job posted before the call, in posting order. Jobs posted by a running job
    // wait for the next drain, so a job that re-posts itself cannot stall a frame.
    void drain();
    [[nodiscard]] bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> jobs_;
    std::vector<std::function<void()>> running_;
};

}  // namespace eng
