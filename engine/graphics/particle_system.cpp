/*
 * Runs a particle effect as a fixed-seed simulation. Loading fills config_ once, and update() then
 * advances time, while drawing and bounds only read the particle list it leaves behind. Each
 * update moves the existing particles, drops the expired ones, emits new ones from a fractional
 * debt, and last checks whether the effect has finished. Stopping and resetting act on the same
 * clocks and debt, so they can be called between updates.
 */
#include "engine/graphics/particle_system.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/graphics/data_numbers.h"
#include "engine/graphics/draw_context.h"
#include "engine/graphics/plist.h"

namespace eng {

namespace {

// Every system starts from the same seed, so its particles are the same on every run.
constexpr std::uint64_t kSeed = 0x9E3779B97F4A7C15ull;

// Expects v in 0..1, which the range check in from_plist ensures; 0.5 gives 127.5 and rounds to
// 128.
std::uint8_t unit_to_byte(float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); }

// Beyond these a particle's numbers would overflow within its lifetime or stop meaning
// anything on a screen of a few thousand points.
constexpr float kMaxTime = 3600, kMaxSize = 4096, kMaxMotion = 1e6f;

}  // namespace

EmitterConfig EmitterConfig::from_plist(const JsonValue& d, const std::string& file) {
    const DataNumbers n("particles", file);
    auto motion = [&](const char* key, float fallback) { return n.real(d, key, fallback, -kMaxMotion, kMaxMotion); };
    // A missing channel counts as 1, so a file without colour keys gives opaque white.
    auto unit = [&](const char* key) { return unit_to_byte(n.real(d, key, 1, 0, 1)); };
    EmitterConfig c;
    c.max_particles = n.whole(d, "maxParticles", 0, 0, kMaxParticles);
    c.duration = n.real(d, "duration", -1, -kMaxTime, kMaxTime);  // negative: endless
    c.life = n.real(d, "particleLifespan", 0, 0, kMaxTime);
    c.life_variance = n.real(d, "particleLifespanVariance", 0, 0, kMaxTime);
    c.speed = motion("speed", 0);
    c.speed_variance = motion("speedVariance", 0);
    c.angle = motion("angle", 90);
    c.angle_variance = motion("angleVariance", 0);
    c.gravity = {motion("gravityx", 0), motion("gravityy", 0)};
    c.position_variance = {motion("sourcePositionVariancex", 0), motion("sourcePositionVariancey", 0)};
    c.start_size = n.real(d, "startParticleSize", 8, 0, kMaxSize);
    // Defaults to the start size just read, so a file that gives only the start size keeps its
    // dots at one size. It must therefore be read after start_size.
    c.finish_size = n.real(d, "finishParticleSize", c.start_size, 0, kMaxSize);
    c.start_color = {unit("startColorRed"), unit("startColorGreen"), unit("startColorBlue"), unit("startColorAlpha")};
    return c;
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& plist_file) {
    return make<ParticleSystem>(plist_file);
}

// Returns true for an unusable file too. config_ then keeps its zero lifetimes and active_ stays
// false, so finished() holds from the start.
bool ParticleSystem::init() {
    // xorshift never leaves a zero state, so the seed must not be zero.
    rng_ = kSeed;
    std::optional<std::string> text = read_asset_text(file_);
    std::string error = "file not found";
    std::optional<JsonValue> plist = text ? parse_plist(*text, &error) : std::nullopt;
    if (text && plist && !plist->is_object()) {
        error = "top level is not a dict";
        plist.reset();
    }
    if (!plist) {
        ENG_WARN("particles", "particle file \"%s\" not usable (%s): the effect is empty", file_.c_str(), error.c_str());
        return true;  // an empty, finished system
    }
    config_ = EmitterConfig::from_plist(*plist, file_);
    loaded_ = true;
    active_ = true;
    // update() never holds more than max_particles, so emission does not reallocate the vector.
    particles_.reserve(static_cast<std::size_t>(config_.max_particles));
    return true;
}

void ParticleSystem::on_enter() {
    Node::on_enter();
    schedule_update();
}

void ParticleSystem::stop_system() {
    // A second call must not set since_stop_ back to 0, or the finish would be put off.
    if (!active_) return;
    active_ = false;
    since_stop_ = 0;
    emit_debt_ = 0;
}

// The generator is not reseeded, so a restarted effect goes on with the next random numbers. A
// system whose file did not load stays inactive.
void ParticleSystem::reset_system() {
    if (!particles_.empty()) mark_changed();
    particles_.clear();
    elapsed_ = 0;
    since_stop_ = 0;
    emit_debt_ = 0;
    active_ = loaded_;
}

float ParticleSystem::uniform(float spread) {
    // xorshift64*: small, fast and the same everywhere (unlike the standard distributions).
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const std::uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    // The top 53 bits fit a double exactly. A unit of 0.75 with spread 2 gives (1.5 - 1) * 2 = 1.
    const double unit = static_cast<double>(r >> 11) / static_cast<double>(1ull << 53);  // [0, 1)
    return static_cast<float>((unit * 2.0 - 1.0) * spread);
}

// Every call to uniform() advances the generator, even with spread 0, so the order of the draws
// (life, x, y, angle, speed) is part of what makes a run repeatable.
void ParticleSystem::emit_one() {
    Particle p;
    p.life = std::max(0.0f, config_.life + uniform(config_.life_variance));
    p.position = {uniform(config_.position_variance.x), uniform(config_.position_variance.y)};
    const float angle = (config_.angle + uniform(config_.angle_variance)) * std::numbers::pi_v<float> / 180.0f;
    const float speed = config_.speed + uniform(config_.speed_variance);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (dt < 0) dt = 0;
    if (!particles_.empty()) mark_changed();  // they move, age and fade
    // Age and move what is out, then drop the dead.
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest, gravity -100 and dt 0.1 give velocity -10 and a move of -1.
        p.velocity = p.velocity + config_.gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Dropping the dead before emitting frees their places for this same update.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    if (active_) {
        elapsed_ += dt;
        if (config_.life > 0 && config_.max_particles > 0) {
            // With 100 particles and a life of 2 s the rate is 50 per second. A dt of 0.03 owes
            // 1.5, so one particle is emitted and 0.5 is carried to the next update.
            emit_debt_ += dt * static_cast<float>(config_.max_particles) / config_.life;
            while (emit_debt_ >= 1.0f && particle_count() < config_.max_particles) {
                // The check at the top of update() saw an empty list, so the first new particle
                // has to report the change itself.
                if (particles_.empty()) mark_changed();
                emit_one();
                emit_debt_ -= 1.0f;
            }
            // While the system is full the debt would keep growing and later come out as a burst;
            // one owed particle is enough to refill a freed place at once.
            if (particle_count() >= config_.max_particles) emit_debt_ = std::min(emit_debt_, 1.0f);
        }
        // Checked after emission, so the step that reaches the duration still emits for its whole
        // dt. A duration of 0 stops in the first update.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stop_system();
    } else {
        since_stop_ += dt;
    }

    // Particles emitted in the stopping update start at age 0 just as since_stop_ does, so once
    // max_life() has passed the youngest have expired too. Removal comes last, so nothing here
    // uses the object after its parent lets go of it.
    if (finished()) {
        particles_.clear();
        if (auto_remove_ && parent()) remove_from_parent();
    }
}

Rect ParticleSystem::ink_bounds() const {
    if (particles_.empty()) return {};
    // The radius limit matches draw(), including its 0.5 minimum, plus one unit of margin: sizes 8
    // to 20 give 10 + 1 = 11.
    const float r = std::max(0.5f, std::max(config_.start_size, config_.finish_size) / 2.0f) + 1.0f;
    float x0 = particles_.front().position.x, x1 = x0, y0 = particles_.front().position.y, y1 = y0;
    for (const auto& p : particles_) {
        x0 = std::min(x0, p.position.x);
        x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y);
    }
    return {x0 - r, y0 - r, x1 - x0 + 2 * r, y1 - y0 + 2 * r};
}

void ParticleSystem::draw(DrawContext& ctx) const {
    if (particles_.empty()) return;
    const Color4 c = config_.start_color;
    // Each product of two bytes is divided by 255 * 255 to land in Cairo's 0..1 range.
    const double r = c.r * ctx.color.r / 65025.0, g = c.g * ctx.color.g / 65025.0, b = c.b * ctx.color.b / 65025.0;
    const double a = c.a / 255.0 * ctx.opacity;
    for (const auto& p : particles_) {
        // A zero life would divide by zero, so it counts as fully aged. At age 1 of life 4, t is
        // 0.25: sizes 8 to 20 give radius 5.5, and the centre keeps 0.75 of its opacity.
        const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        const double radius = std::max(0.5, (config_.start_size + (config_.finish_size - config_.start_size) * t) / 2.0);
        // A soft dot: full colour at the centre fading to clear at the rim, dimming with age.
        cairo_pattern_t* dot = cairo_pattern_create_radial(p.position.x, p.position.y, 0, p.position.x, p.position.y, radius);
        cairo_pattern_add_color_stop_rgba(dot, 0, r, g, b, a * (1.0 - t));
        cairo_pattern_add_color_stop_rgba(dot, 1, r, g, b, 0);
        cairo_set_source(ctx.cr, dot);
        // The gradient is clear at the rim and beyond, so its square is the dot: a rectangle
        // fills much faster than a circle, above all through a frame's damaged region.
        cairo_rectangle(ctx.cr, p.position.x - radius, p.position.y - radius, 2 * radius, 2 * radius);
        cairo_fill(ctx.cr);
        // The context holds its own reference to the source, so this one is released for each
        // particle.
        cairo_pattern_destroy(dot);
    }
}

}  // namespace eng
