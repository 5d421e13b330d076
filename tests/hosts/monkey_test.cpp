/*
 * Checks the rules that a monkey run holds the game to, by comparing the returned text with the
 * exact message expected, or with nullopt where the rules hold. The table puts single store states
 * through check_invariants, which looks at one moment. The RuleWatch tests cover rules that need
 * memory between checks: a level that must not fall and a touch lock that must not last. They
 * share a small scene with one lockable layer and pass the time in by hand, so 41 s go by without
 * waiting.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/shell/touch_lock.h"
#include "engine/services/memory_store.h"
#include "hosts/headless/monkey.h"

namespace {

struct Case {
    const char* what;
    // Keys left out are never written, which is a case of its own: with no UDUnlockLevel the
    // message reads the level as 0.
    std::vector<std::pair<const char*, eng::StoreValue>> values;
    std::optional<std::string> broken;
};

// GoogleTest finds this through the parameter's type and prints the case by its description
// instead of as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class MonkeyInvariants : public testing::TestWithParam<Case> {};

TEST_P(MonkeyInvariants, AreCheckedOnTheStore) {
    eng::Engine engine;
    // An empty scene is enough here. Without one the answer would be "no running scene", whatever
    // the store holds.
    engine.run_with_scene(eng::Scene::create());
    eng::MemoryStore store;
    for (const auto& [key, value] : GetParam().values) store.set(key, value);
    EXPECT_EQ(hosts::check_invariants(&engine, store), GetParam().broken) << GetParam().what;
}

// The install mark switches on the level and country rules: level 0 with country 0 passes without
// it, while negative diamonds or keys are reported even then.
const eng::StoreValue kInstalled{true};

// The country has to follow from the level: level 3 is still in country 1, level 4 is in country
// 2, level 30 in country 4, and 140 and 300 are both in country 11. Country 12 at level 5 is
// reported as out of range, not as a mismatch with the level.
INSTANTIATE_TEST_SUITE_P(Table, MonkeyInvariants, testing::Values(
    Case{"a store never written", {}, std::nullopt},
    Case{"a fresh install", {{"IsInstallFirst", kInstalled}, {"UDDiamond", 2000}, {"UDUnlockLevel", 1}, {"RunningCountry", 1}},
         std::nullopt},
    Case{"the last country", {{"IsInstallFirst", kInstalled}, {"UDUnlockLevel", 140}, {"RunningCountry", 11}}, std::nullopt},
    Case{"diamonds below zero", {{"UDDiamond", -1}}, "UDDiamond is negative: -1"},
    Case{"keys below zero", {{"UDKey", -3}}, "UDKey is negative: -3"},
    Case{"no level once installed", {{"IsInstallFirst", kInstalled}, {"RunningCountry", 1}}, "UDUnlockLevel below 1: 0"},
    Case{"a country past the last", {{"IsInstallFirst", kInstalled}, {"UDUnlockLevel", 5}, {"RunningCountry", 12}},
         "RunningCountry outside 1..11: 12"},
    Case{"the last level of country 1", {{"IsInstallFirst", kInstalled}, {"UDUnlockLevel", 3}, {"RunningCountry", 1}},
         std::nullopt},
    Case{"the first level of country 2", {{"IsInstallFirst", kInstalled}, {"UDUnlockLevel", 4}, {"RunningCountry", 2}},
         std::nullopt},
    Case{"past the last range the country stays 11",
         {{"IsInstallFirst", kInstalled}, {"UDUnlockLevel", 300}, {"RunningCountry", 11}}, std::nullopt},
    Case{"a country that was not moved on", {{"IsInstallFirst", kInstalled}, {"UDUnlockLevel", 4}, {"RunningCountry", 1}},
         "RunningCountry 1 at UDUnlockLevel 4 (that level is in country 2)"},
    Case{"a country moved on too early", {{"IsInstallFirst", kInstalled}, {"UDUnlockLevel", 30}, {"RunningCountry", 5}},
         "RunningCountry 5 at UDUnlockLevel 30 (that level is in country 4)"},
    Case{"level and country before the install are not checked", {{"UDUnlockLevel", 0}, {"RunningCountry", 0}},
         std::nullopt}));

TEST(MonkeyInvariantsScene, NoRunningSceneIsABreak) {
    eng::MemoryStore store;
    EXPECT_EQ(hosts::check_invariants(nullptr, store), "no running scene");
    eng::Engine engine;
    EXPECT_EQ(hosts::check_invariants(&engine, store), "no running scene");
}

// The rules across events: a scene with one touch-lock layer, the store at a level.
struct Watched {
    eng::Engine engine;
    eng::MemoryStore store;
    std::shared_ptr<TouchLockLayer> layer = eng::Node::make<TouchLockLayer>();
    hosts::RuleWatch watch;
    Watched() {
        auto scene = eng::Scene::create();
        scene->add_child(layer);
        engine.run_with_scene(scene);
        engine.step_frames(1);
        store.set("IsInstallFirst", true);
        level(1);
    }
    // Writes the country that belongs to the level, so that a complaint comes from the rule under
    // test and not from a mismatched pair. This fits low levels only: level 30 would need country
    // 4.
    void level(int n) {
        store.set("UDUnlockLevel", n);
        store.set("RunningCountry", n > 3 ? 2 : 1);
    }
    std::optional<std::string> at(double now) { return watch.check(&engine, store, now); }
};

TEST(MonkeyRuleWatch, TheLevelNeverGoesDownAcrossRelaunches) {
    Watched w;
    EXPECT_EQ(w.at(0), std::nullopt);
    w.level(4);
    EXPECT_EQ(w.at(1), std::nullopt);
    // After a relaunch the clock may start again at 0, but the level seen before it still counts:
    // 4 was reached before, so 3 is a fall.
    w.watch.relaunched();
    EXPECT_EQ(w.at(0), std::nullopt);
    w.level(3);
    EXPECT_EQ(w.at(1), "UDUnlockLevel went down from 4 to 3");
}

TEST(MonkeyRuleWatch, EveryLayerLockedPastTheBoundIsStuck) {
    Watched w;
    w.layer->Disable_Touch();
    ASSERT_TRUE(w.layer->IsTouchLocked());
    EXPECT_EQ(w.at(10), std::nullopt);
    // The lock is first seen at 10 and the limit is inclusive, so exactly kStuckSeconds later
    // still passes. At 51 the lock has lasted 41 s and is reported.
    EXPECT_EQ(w.at(10 + hosts::RuleWatch::kStuckSeconds), std::nullopt) << "the bound itself is allowed";
    EXPECT_EQ(w.at(51), "stuck: every input layer of Layer locked for 41 s");
}

TEST(MonkeyRuleWatch, AnUnlockOrAnotherSceneStartsTheCountAgain) {
    Watched w;
    w.layer->Disable_Touch();
    EXPECT_EQ(w.at(0), std::nullopt);
    w.layer->Enable_Touch();
    // The watch learns of the unlock only because a check runs while the layer is open. Without
    // this check, the one at 60 would see a lock that had lasted since 0.
    EXPECT_EQ(w.at(30), std::nullopt);
    w.layer->Disable_Touch();
    EXPECT_EQ(w.at(60), std::nullopt) << "locked again at 60, not since 0";
    auto next = eng::Scene::create();
    auto locked = eng::Node::make<TouchLockLayer>();
    next->add_child(locked);
    w.engine.replace_scene(next);
    w.engine.step_frames(2);
    locked->Disable_Touch();
    // The count belongs to the scene: the new one starts at 90, so 131 gives 41 s. Counted on from
    // the lock seen at 60 it would be 71 s.
    EXPECT_EQ(w.at(90), std::nullopt) << "a new scene";
    EXPECT_EQ(w.at(131), "stuck: every input layer of Layer locked for 41 s");
}

TEST(MonkeyRuleWatch, AHiddenOrPausedLayerDoesNotCountAsListening) {
    Watched w;
    auto dialog = eng::Node::make<TouchLockLayer>();
    // The unlocked dialog sits inside the locked layer and would end the stuck state if it could
    // hear touches. Hidden or paused it does not, so the count from 0 runs on through 41 and 42.
    // It ends at 43, once the dialog is both visible and resumed.
    w.layer->add_child(dialog);
    w.layer->Disable_Touch();
    dialog->set_visible(false);
    EXPECT_EQ(w.at(0), std::nullopt);
    EXPECT_NE(w.at(41), std::nullopt) << "only a hidden layer is unlocked";
    dialog->set_visible(true);
    dialog->pause();
    EXPECT_NE(w.at(42), std::nullopt) << "a paused layer hears no touch";
    dialog->resume();
    EXPECT_EQ(w.at(43), std::nullopt);
}

}  // namespace
