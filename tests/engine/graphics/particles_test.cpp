// Particle systems: the pack's files, emission stop and auto-removal timing, pause, restart,
// unusable files; and the property-list reader underneath.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/plist.h"
#include "engine/graphics/renderer.h"
#include "pack_fixture.h"

namespace {

using eng::ParticleSystem;

struct ParticlesTest : PackFixture {
    std::shared_ptr<ParticleSystem> add(const std::string& file, bool auto_remove) {
        auto p = ParticleSystem::create(file);
        // Set before the system joins the scene, so the choice already holds on the first step.
        p->set_auto_remove_on_finish(auto_remove);
        scene->add_child(p);
        return p;
    }
};

TEST_F(ParticlesTest, EveryPackFileHasADurationAndALifespan) {
    for (const char* name : {"LoadingShine", "AddDiamondTail", "CharacterEntryPrtcl1", "CharacterEntryPrtcl2",
                             "Play_Particle", "VSScreenFirePrtcle", "WinnerParticle", "ScoreParticle",
                             "SSShineParticle", "LC_GiftBlast1", "LC_GiftBlast2"}) {
        SCOPED_TRACE(name);
        auto p = add(std::string(name) + ".plist", false);
        EXPECT_TRUE(p->loaded());
        EXPECT_TRUE(p->active());
        // A duration of -1 marks an emitter that runs until it is stopped; otherwise it is the
        // emission time in seconds.
        EXPECT_TRUE(p->duration() == -1 || p->duration() > 0);
        EXPECT_GT(p->max_life(), 0);
        engine.step_seconds(0.25);
        EXPECT_GT(p->particle_count(), 0);
        // max_particles caps the particles alive at one time, whatever the emission rate.
        EXPECT_LE(p->particle_count(), p->config().max_particles);
    }
}

TEST_F(ParticlesTest, TimedEmitterRemovesItselfAtDurationPlusMaxLife) {
    // ScoreParticle: duration 0.3 s, lifespan 0.7 +- 0.2 s: gone at 1.2 s.
    auto p = add("ScoreParticle.plist", true);
    const double end = p->duration() + p->max_life();
    EXPECT_NEAR(end, 1.2, 1e-5);
    engine.step_seconds(0.35);
    EXPECT_FALSE(p->active());
    EXPECT_GT(p->particle_count(), 0);  // what is out still flies
    // Brings the clock to 1.15 s, 0.05 short of the end, where the system must still be in the
    // scene. The next step reaches 1.25 s, 0.05 past it. The margins absorb the length of a frame.
    engine.step_seconds(end - 0.35 - 0.05);
    EXPECT_EQ(p->parent(), scene.get());
    engine.step_seconds(0.1);
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(p->particle_count(), 0);
}

TEST_F(ParticlesTest, StoppedEndlessEmitterFinishesItsParticlesThenGoes) {
    auto p = add("LoadingShine.plist", true);  // endless, max life 0.8 s
    ASSERT_EQ(p->duration(), -1);
    // Two seconds are longer than any particle lives, so still being active shows that emission
    // goes on after the first ones have died.
    engine.step_seconds(2);
    EXPECT_TRUE(p->active());
    p->stop_system();
    EXPECT_FALSE(p->active());
    // There is no duration to wait for, so only the particles already out count. The last of them
    // can live max_life from the stop, and the checks stand 0.05 s on either side of that moment.
    engine.step_seconds(p->max_life() - 0.05);
    EXPECT_EQ(p->parent(), scene.get());
    engine.step_seconds(0.1);
    EXPECT_EQ(p->parent(), nullptr);
}

TEST_F(ParticlesTest, WithoutAutoRemoveAFinishedSystemStaysEmptyAndCanRestart) {
    auto p = add("LC_GiftBlast1.plist", false);
    // Emission time plus the longest life is when the last particle can die; the extra 0.1 s puts
    // the check clearly after it.
    engine.step_seconds(p->duration() + p->max_life() + 0.1);
    EXPECT_TRUE(p->finished());
    EXPECT_EQ(p->parent(), scene.get());
    EXPECT_EQ(p->particle_count(), 0);
    // Restarts the same node, still in the scene, so it emits again without being added a second
    // time.
    p->reset_system();
    EXPECT_TRUE(p->active());
    engine.step_seconds(0.1);
    EXPECT_GT(p->particle_count(), 0);
}

TEST_F(ParticlesTest, PausedSystemStandsStill) {
    auto p = add("ScoreParticle.plist", true);
    engine.step_seconds(0.1);
    const float t = p->elapsed();
    const int count = p->particle_count();
    p->pause();
    // Three seconds exceed the 1.2 s this effect lasts, so a pause that let time through would
    // have removed the system by now.
    engine.step_seconds(3);
    EXPECT_EQ(p->elapsed(), t);
    EXPECT_EQ(p->particle_count(), count);
    EXPECT_EQ(p->parent(), scene.get());
    p->resume();
    // With the 0.1 s before the pause this makes 1.6 s of running time, past the end at 1.2 s, so
    // removal still works after a resume.
    engine.step_seconds(1.5);
    EXPECT_EQ(p->parent(), nullptr);
}

TEST_F(ParticlesTest, SameFileGivesTheSameParticlesEveryTime) {
    auto a = add("WinnerParticle.plist", false);
    auto b = add("WinnerParticle.plist", false);
    engine.step_seconds(1.3);
    EXPECT_EQ(a->particle_count(), b->particle_count());
    // Emission rate = maxParticles / lifespan: 200 / 2 s emits about 130 in 1.3 s, none dead yet.
    EXPECT_NEAR(a->particle_count(), 130, 2);
}

TEST_F(ParticlesTest, UnusableFilesGiveAnEmptySystemAndOneLogLine) {
    // This file is malformed, as its real element is never closed. The next one parses but holds
    // an array at the top where an emitter needs a dictionary.
    write_text("broken.plist", "<plist><dict><key>maxParticles</key><real>12</dict></plist>");
    write_text("array.plist", "<plist><array><real>1</real></array></plist>");
    for (const char* file : {"NoSuchEffect.plist", "broken.plist", "array.plist"}) {
        SCOPED_TRACE(file);
        // A new capture for each row, so the count below covers one file only.
        eng::LogCapture log;
        auto p = add(file, false);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->kind(), "ParticleSystem");
        EXPECT_FALSE(p->loaded());
        EXPECT_FALSE(p->active());
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(file));
        // Added after the log checks, so that whatever loading the file again logs does not enter
        // the count. With nothing to emit, this one leaves the scene within two frames while the
        // other stays.
        auto removing = add(file, true);
        engine.step_frames(2);
        EXPECT_EQ(p->particle_count(), 0);
        EXPECT_EQ(p->parent(), scene.get());
        EXPECT_EQ(removing->parent(), nullptr);
    }
}

// Numbers out of range: clamped when finite, the key's fallback when not, one log line each;
// the system runs and draws either way.
TEST_F(ParticlesTest, OutOfRangeNumbersAreCheckedWithOneLogLineEach) {
    struct Case {
        const char* what;
        const char* keys;  // plist entries
        int max_particles;
        float life, gravity_y;
    };
    // Finite values go to the nearest limit: 2e9 to kMaxParticles, -4 to 0, a life of 1e30 to 3600
    // and a gravity of -1e39 to -1e6. NaN and infinity have no nearest limit and give the
    // fallback, 0 for maxParticles.
    const Case cases[] = {
        {"2e9 particles", "<key>maxParticles</key><real>2e9</real>", eng::EmitterConfig::kMaxParticles, 1, 0},
        {"NaN particles", "<key>maxParticles</key><real>nan</real>", 0, 1, 0},
        {"infinite particles", "<key>maxParticles</key><real>inf</real>", 0, 1, 0},
        {"negative particles", "<key>maxParticles</key><integer>-4</integer>", 0, 1, 0},
        {"endless life", "<key>maxParticles</key><real>50</real><key>particleLifespan</key><real>1e30</real>", 50, 3600, 0},
        {"gravity beyond float", "<key>maxParticles</key><real>50</real><key>gravityy</key><real>-1e39</real>", 50, 1, -1e6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows without a lifespan of their own get one second, so the number under test is the
        // only odd one and the single log line belongs to it.
        const std::string lifespan = std::string(c.keys).find("particleLifespan") == std::string::npos
                                         ? "<key>particleLifespan</key><real>1</real>"
                                         : "";
        write_text("odd.plist", "<plist><dict>" + std::string(c.keys) + lifespan + "</dict></plist>");
        eng::LogCapture log;
        auto p = add("odd.plist", false);
        EXPECT_TRUE(p->loaded());
        EXPECT_EQ(p->config().max_particles, c.max_particles);
        EXPECT_EQ(p->config().life, c.life);
        EXPECT_EQ(p->config().gravity.y, c.gravity_y);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("odd.plist"));
        engine.step_seconds(0.5);
        EXPECT_LE(p->particle_count(), c.max_particles);
        EXPECT_FALSE(eng::render_scene(engine, 64, 114).empty());
        // Takes the system out so that the next row steps and draws its own alone.
        p->remove_from_parent();
    }
}

TEST(Plist, ReadsTheValueKinds) {
    const auto v = eng::parse_plist(R"(<?xml version="1.0"?>
<!-- an emitter -->
<plist version="1.0"><dict>
  <key>rate</key><real>2.5</real><key>count</key><integer>-3</integer>
  <key>name</key><string>a &amp; b</string><key>empty</key><string/>
  <key>on</key><true/><key>off</key><false/>
  <key>list</key><array><integer>1</integer><dict/></array>
</dict></plist>)");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ((*v)["rate"].number(), 2.5);
    EXPECT_EQ((*v)["count"].number(), -3);
    EXPECT_EQ((*v)["name"].string(), "a & b");
    // An element closed in its own tag is an empty string, which must stay distinct from a key
    // that is absent.
    EXPECT_TRUE((*v)["empty"].is_string());
    EXPECT_TRUE((*v)["on"].boolean());
    // The argument is the fallback, so a false result proves that the value was read and not
    // defaulted.
    EXPECT_FALSE((*v)["off"].boolean(true));
    ASSERT_EQ((*v)["list"].array().size(), 2u);
    EXPECT_TRUE((*v)["list"].array()[1].is_object());
}

TEST(Plist, RefusesMalformedInput) {
    // In order: no text, no plist root, a key without a value, a value without a key, a number
    // with junk in front, elements left open, and an unknown element.
    for (const char* bad : {"", "<dict></dict>", "<plist><dict><key>a</key></dict></plist>",
                            "<plist><dict><real>1</real></dict></plist>", "<plist><real>x1</real></plist>",
                            "<plist><dict><key>a</key><real>1</real>", "<plist><blob/></plist>"}) {
        std::string error;
        EXPECT_FALSE(eng::parse_plist(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    std::string deep = "<plist>";
    for (int i = 0; i < 200; ++i) deep += "<array>";
    // Nesting 200 deep must end in an ordinary refusal. The error argument is left out, as it is
    // optional.
    EXPECT_FALSE(eng::parse_plist(deep).has_value());
}

}  // namespace
