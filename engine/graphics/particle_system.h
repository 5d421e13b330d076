#pragma once
// Particle effects read from XML property lists.
//
// Headless model (deterministic, independent of frame rate up to one frame):
//  - The system emits maxParticles / particleLifespan particles per second while active, never
//    holding more than maxParticles at once.
//  - Each particle lives particleLifespan + a uniform draw in [-particleLifespanVariance,
//    +particleLifespanVariance] (clamped at 0) from the system's own fixed-seed generator, so
//    the game's random sources are never touched and every run is the same.
//  - Emission stops after `duration` seconds (-1: never) or on stop_system(). The system is
//    finished max_life() seconds after emission stopped (every particle is gone by then); an
//    auto-removing system then removes itself from its parent.
//  - Time advances in update(), scheduled on enter, so pausing the node (or the engine) stops it.
// Particles live in the system's own space: moving the system moves the particles already out.
// A missing or broken file gives an empty system (nothing emitted, finished at once) and one
// log line.
//
// Property-list keys read (all optional unless noted): maxParticles, duration, particleLifespan,
// particleLifespanVariance, speed, speedVariance, angle, angleVariance (degrees, counter-
// clockwise from +x), gravityx, gravityy, sourcePositionVariancex, sourcePositionVariancey,
// startParticleSize, finishParticleSize, startColorRed/Green/Blue/Alpha (0..1).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/graphics/json.h"

namespace eng {

struct EmitterConfig {
    int max_particles = 0;
    float duration = 0;  // seconds; negative = endless
    float life = 0;
    float life_variance = 0;
    float speed = 0, speed_variance = 0;
    float angle = 90, angle_variance = 0;
    Vec2 gravity;
    Vec2 position_variance;
    float start_size = 8, finish_size = 8;
    Color4 start_color{255, 255, 255, 255};

    // The most particles one system holds; a file asking for more gets this many.
    static constexpr int kMaxParticles = 10000;

    // Reads the keys above from a parsed property list; `file` names it in log lines. Every
    // number is range-checked (data_numbers.h): maxParticles 0..kMaxParticles, times
    // 0..3600 s (duration -3600..3600), sizes 0..4096, colours 0..1, the others within +-1e6.
    [[nodiscard]] static EmitterConfig from_plist(const JsonValue& dict, const std::string& file = "");
};

class ParticleSystem : public Node {
public:
    // The file is resolved by name through the FileSystem service.
    [[nodiscard]] static std::shared_ptr<ParticleSystem> create(const std::string& plist_file);
    explicit ParticleSystem(std::string plist_file) : file_(std::move(plist_file)) {}
    bool init() override;

    void stop_system();   // emission stops; particles already out finish
    void reset_system();  // starts over: no particle, emitting again from time 0
    void set_auto_remove_on_finish(bool v) { auto_remove_ = v; }
    [[nodiscard]] bool auto_remove_on_finish() const { return auto_remove_; }

    [[nodiscard]] bool active() const { return active_; }
    // Emission stopped and max_life() has passed since.
    [[nodiscard]] bool finished() const { return !active_ && since_stop_ >= max_life(); }
    [[nodiscard]] int particle_count() const { return static_cast<int>(particles_.size()); }
    [[nodiscard]] float duration() const { return config_.duration; }
    [[nodiscard]] float max_life() const { return config_.life + config_.life_variance; }
    [[nodiscard]] float elapsed() const { return elapsed_; }
    [[nodiscard]] bool loaded() const { return loaded_; }
    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] const EmitterConfig& config() const { return config_; }

    void on_enter() override;
    void update(float dt) override;
    void draw(DrawContext& ctx) const override;
    // The particles out now, each with its largest dot.
    [[nodiscard]] Rect ink_bounds() const override;
    [[nodiscard]] const char* kind() const override { return "ParticleSystem"; }
    [[nodiscard]] std::string describe() const override { return file_; }

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 0;
    };
    void emit_one();
    [[nodiscard]] float uniform(float spread);  // in [-spread, spread]

    std::string file_;
    EmitterConfig config_;
    bool loaded_ = false;
    bool active_ = false;
    bool auto_remove_ = false;
    float elapsed_ = 0;     // since the (re)start
    float since_stop_ = 0;  // since emission stopped
    float emit_debt_ = 0;   // fractional particles owed
    std::uint64_t rng_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace eng
