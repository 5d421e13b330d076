#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/services/memory_store.h"
#include "hosts/headless/monkey.h"

namespace {

struct Case {
    const char* what;
    std::vector<std::pair<const char*, eng::StoreValue>> values;
    std::optional<std::string> broken;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class MonkeyInvariants : public testing::TestWithParam<Case> {};

TEST_P(MonkeyInvariants, AreCheckedOnTheStore) {
    eng::Engine engine;
    engine.run_with_scene(eng::Scene::create());
    eng::MemoryStore store;
    for (const auto& [key, value] : GetParam().values) store.set(key, value);
    EXPECT_EQ(hosts::check_invariants(&engine, store), GetParam().broken) << GetParam().what;
}

const eng::StoreValue kInstalled{true};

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
    Case{"level and country before the install are not checked", {{"UDUnlockLevel", 0}, {"RunningCountry", 0}},
         std::nullopt}));

TEST(MonkeyInvariantsScene, NoRunningSceneIsABreak) {
    eng::MemoryStore store;
    EXPECT_EQ(hosts::check_invariants(nullptr, store), "no running scene");
    eng::Engine engine;
    EXPECT_EQ(hosts::check_invariants(&engine, store), "no running scene");
}

}  // namespace
