/*
 * Turns every HostApp callback into a short text line, so that a test can compare a whole sequence
 * of calls with a list of strings. The overrides only format their arguments and pass the line to
 * one private method, which stores it under a mutex along with the calling thread. Readers get
 * copies and may run while callbacks still arrive.
 */
#pragma once
// Test scaffolding: a HostApp that records each call it gets as one line, with the thread it
// came on. Thread-safe, as host callbacks may come on any thread.
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/host/host_app.h"

namespace eng::testing {

class RecordingHostApp final : public HostApp {
public:
    struct Call {
        std::string what;
        std::thread::id thread;
    };

    // Returns a copy, since a reference would let the caller read the vector after the lock is
    // released.
    [[nodiscard]] std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Every line, each ended by '\n'.
    [[nodiscard]] std::string transcript() const {
        std::string out;
        // The lock is taken inside calls() only. Holding it here as well would deadlock, as
        // std::mutex is not recursive.
        for (const Call& call : calls()) out += call.what + "\n";
        return out;
    }

    void on_load() override { note("load"); }
    void on_surface_created(int w, int h) override { note("surface " + std::to_string(w) + "x" + std::to_string(h)); }
    void on_frame() override { note("frame"); }
    // Positions are written in tenths and cut toward zero, so 10.5 gives 105 and 1.25 gives 12;
    // this avoids the six decimals std::to_string prints for a float.
    void on_touch(HostTouchPhase phase, int id, float x, float y) override {
        note("touch " + std::to_string(static_cast<int>(phase)) + " " + std::to_string(id) + " " +
             std::to_string(static_cast<int>(x * 10)) + " " + std::to_string(static_cast<int>(y * 10)));
    }
    void on_back_key() override { note("back"); }
    void on_background() override { note("background"); }
    void on_foreground() override { note("foreground"); }
    void on_text_input(std::string utf8) override { note("text " + utf8); }
    void on_text_key(HostTextKey key) override { note("text-key " + std::to_string(static_cast<int>(key))); }
    // The key "throw" stands for an app that fails inside a callback.
    void on_reward_purchased(std::string key) override {
        // Thrown before the note, so a refused key leaves no line in the record.
        if (key == "throw") throw std::runtime_error("the app refused this key");
        note("reward " + key);
    }
    void on_reward_interstitial_purchased(std::string key) override { note("interstitial " + key); }
    void on_ad_pause() override { note("pause"); }
    void on_ad_resume() override { note("resume"); }
    void on_rect_callback(bool loaded) override { note(std::string("rect ") + (loaded ? "true" : "false")); }
    void on_internet_callback(bool on) override { note(std::string("internet ") + (on ? "true" : "false")); }
    void on_image_picker(std::string path) override { note("photo " + path); }
    void on_alert_did_dismiss(std::string id, int which) override { note("alert " + id + " " + std::to_string(which)); }

private:
    void note(std::string what) {
        std::lock_guard lock(mutex_);
        // The thread id is taken here, on the thread that made the callback, which lets a test
        // prove where it ran.
        calls_.push_back({std::move(what), std::this_thread::get_id()});
    }
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

}  // namespace eng::testing
