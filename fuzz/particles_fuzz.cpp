// Property lists and the particle set-up read from them: the file is parsed, the emitter set up
// and run for a few frames and drawn.
#include "engine/graphics/particle_system.h"
#include "engine/graphics/plist.h"
#include "engine/graphics/renderer.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::EngineWithFiles world;
    const std::string_view text = fuzz::as_text(data, size);
    if (auto plist = eng::parse_plist(text)) (void)eng::EmitterConfig::from_plist(*plist);

    fuzz::write_file(fuzz::scratch_dir() / "fuzz.plist", text);
    auto system = eng::ParticleSystem::create("fuzz.plist");
    system->set_position({32, 32});
    world.scene->add_child(system);
    if (system->particle_count() > system->config().max_particles) __builtin_trap();
    world.engine->step_frames(3);
    (void)eng::render_scene(*world.engine, 32, 57);
    world.engine->step_seconds(0.5);
    if (system->particle_count() > system->config().max_particles) __builtin_trap();
    system->remove_from_parent();
    return 0;
}
