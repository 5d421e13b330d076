// The scripted season (tools/season.script) through the headless runner: from a fresh install
// to the second country. The end store must be the start plus the rewards the game paid on the
// way, added up here from what the run logged and showed (contest lines, the result and chest
// trees, the spin landings, the country line) and from the game's own rule tables (level rows,
// task rewards, the spin wheel's payouts, the stored prices of what was bought).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/dialogs/daily_task.h"
#include "game/dialogs/spin_popup.h"
#include "game/progress/level_wise_unlock.h"
#include "game/shell/currency.h"
#include "game/shell/globals.h"
#include "tests/hosts/test_dir.h"

namespace {
namespace fs = std::filesystem;
using hosts::testing::kBin;
using hosts::testing::read_file;

// The clock the season is played at; the seed is each run's own.
constexpr const char* kSeasonTime = "2026-01-15 12:00:00";

struct SeasonRun {
    int status = -1;
    std::string err;
    std::string out;  // what the simulated host said (its videos and ads)
    fs::path shots;
    [[nodiscard]] std::string output(const std::string& name) const { return read_file(shots / name); }
};

SeasonRun play_season(const fs::path& dir, int seed) {
    const std::string line = "cd '" + dir.string() + "' && " + (kBin / "dressup-headless").string() +
                             " --seed " + std::to_string(seed) + " --time '" + kSeasonTime +
                             "' --data data --shots shots --script '" TEST_SOURCE_DIR "/tools/season.script'" +
                             " >out.txt 2>err.txt";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir / "err.txt"), read_file(dir / "out.txt"),
            dir / "shots"};
}

// A `store` dump as key -> value text.
std::map<std::string, std::string> read_store(const std::string& dump) {
    std::map<std::string, std::string> values;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const auto key_end = line.find('\t');
        const auto type_end = line.find('\t', key_end + 1);
        if (key_end == std::string::npos || type_end == std::string::npos) continue;
        values[line.substr(0, key_end)] = line.substr(type_end + 1);
    }
    return values;
}

int int_of(const std::map<std::string, std::string>& store, const std::string& key) {
    const auto it = store.find(key);
    return it == store.end() ? 0 : std::stoi(it->second);
}

// A `tree` dump: one node a line, its depth the indentation.
struct TreeLine {
    int depth;
    std::string text;
};
std::vector<TreeLine> read_tree(const std::string& dump) {
    std::vector<TreeLine> lines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(' ');
        if (first != std::string::npos) lines.push_back({static_cast<int>(first / 2), line.substr(first)});
    }
    return lines;
}

// The subtree lines (the node's own first) of every node showing `image`.
std::vector<std::vector<std::string>> subtrees_showing(const std::vector<TreeLine>& tree, const std::string& image) {
    std::vector<std::vector<std::string>> found;
    const std::string shows = "image=\"" + image + "\"";
    for (std::size_t i = 0; i < tree.size(); ++i) {
        if (tree[i].text.find(shows) == std::string::npos) continue;
        std::vector<std::string> sub{tree[i].text};
        for (std::size_t j = i + 1; j < tree.size() && tree[j].depth > tree[i].depth; ++j) sub.push_back(tree[j].text);
        found.push_back(std::move(sub));
    }
    return found;
}

// The number a Label line among `lines` reads, -1 when none does.
int label_number(const std::vector<std::string>& lines) {
    static const std::regex number(R"re(^Label .* text="(\d+)"$)re");
    std::smatch m;
    for (const std::string& l : lines)
        if (std::regex_match(l, m, number)) return std::stoi(m[1]);
    return -1;
}

// What a result layer's reward boxes show: diamonds and keys.
struct Payout {
    int diamonds = 0;
    int keys = 0;
};
Payout result_payout(const std::string& tree_dump) {
    Payout p;
    for (const auto& box : subtrees_showing(read_tree(tree_dump), "LC_RewardBox.png")) {
        const bool key = std::any_of(box.begin(), box.end(), [](const std::string& l) {
            return l.find("image=\"LC_Key.png\"") != std::string::npos;
        });
        (key ? p.keys : p.diamonds) += label_number(box);
    }
    return p;
}

// The diamonds of the chests opened (their gift tagged 1), and how many were opened.
struct Chests {
    int opened = 0;
    int diamonds = 0;
};
Chests opened_chests(const std::string& tree_dump) {
    static const std::regex opened_gift(R"(^Sprite name="" tag=1 .*image="CS_Gift\d\.png"$)");
    Chests c;
    for (const auto& box : subtrees_showing(read_tree(tree_dump), "CS_Box.png")) {
        const bool opened = std::any_of(box.begin(), box.end(),
                                        [](const std::string& l) { return std::regex_match(l, opened_gift); });
        if (!opened) continue;
        ++c.opened;
        c.diamonds += label_number(box);
    }
    return c;
}

// The country whose level range holds `level`.
int country_of(int level) {
    int country = 1;
    while (country < kCountryCount && level > getCountryBunch(country)) ++country;
    return country;
}

// The diamonds of the level rows a win onto `level` pays: the rows of the country it was won in.
int level_row_diamonds(int level) {
    (void)SetLevelWiseUnlockItem(country_of(level - 1));
    int diamonds = 0;
    const std::size_t rows = std::min(LevelWiseUnlockItemLevel.size(), LevelWiseUnlockItemIndexORCost.size());
    for (std::size_t k = 0; k < rows; ++k)
        if (LevelWiseUnlockItemLevel[k] == level) diamonds += LevelWiseUnlockItemIndexORCost[k];
    return diamonds;
}

std::vector<std::smatch> all_matches(const std::string& text, const std::regex& re) {
    std::vector<std::smatch> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(*it);
    return out;
}

// Checks the end store of a finished season against its start and the rewards on the way.
void expect_rewards_add_up(const SeasonRun& run) {
    const auto start = read_store(run.output("season-start.txt"));
    const auto end = read_store(run.output("season-end.txt"));
    ASSERT_FALSE(start.empty());
    ASSERT_FALSE(end.empty());

    // The contests, from the game's own line for each.
    static const std::regex contest_line(R"(Contest: (\w+)View: player (\d+), opponent (\d+): (win|loss))");
    std::set<std::string> won_in, lost_in;
    int wins = 0, losses = 0;
    for (const auto& m : all_matches(run.err, contest_line)) {
        const bool won = m[4] == "win";
        (won ? won_in : lost_in).insert(m[1]);
        ++(won ? wins : losses);
        EXPECT_EQ(won, std::stoi(m[2]) >= std::stoi(m[3])) << m[0];
    }
    const std::set<std::string> themes{"Indian", "Casual", "Glam", "Beach", "Western"};
    EXPECT_EQ(won_in, themes) << "a win in every theme";
    EXPECT_EQ(lost_in, themes) << "a loss in every theme";

    // What the result layers showed in their reward boxes.
    const Payout loss = result_payout(run.output("season-loss.txt"));
    const Payout win = result_payout(run.output("season-win.txt"));
    EXPECT_GT(loss.diamonds, 0);
    EXPECT_GT(win.diamonds, 0);
    EXPECT_EQ(win.keys, 1);

    const int start_level = int_of(start, "UDUnlockLevel");
    int level_rows = 0;
    for (int level = start_level + 1; level <= start_level + wins; ++level) level_rows += level_row_diamonds(level);

    static const std::regex country_line(R"(CountryUnlockPopup: country (\d+) reached: (\d+) diamonds)");
    int country_rewards = 0;
    for (const auto& m : all_matches(run.err, country_line)) country_rewards += std::stoi(m[2]);

    static const std::regex landing_line(R"(SpinPopup: landing (\d+))");
    int spins = 0, spin_diamonds = 0;
    for (const auto& m : all_matches(run.err, landing_line)) {
        ++spins;
        spin_diamonds += SpinPopup::RewardFor(std::stoi(m[1])).diamonds;
    }

    const Chests chests = opened_chests(run.output("season-chest.txt"));

    int task_rewards = 0, claims = 0;
    for (int row = 0; row < DailyTask::kRows; ++row) {
        if (end.count("IsDCClaimed" + std::to_string(row)) == 0 || end.at("IsDCClaimed" + std::to_string(row)) != "true")
            continue;
        ++claims;
        task_rewards += DailyTask::kTasks.at(static_cast<std::size_t>(int_of(end, "Task" + std::to_string(row + 1)))).reward;
    }

    // Bought items are marked "LockPrice_Bought_V_C_I"; the screen charged the stored price.
    int spent = 0, bought = 0;
    for (const auto& [key, value] : end) {
        static const std::string mark = "LockPrice_Bought_";
        if (key.rfind(mark, 0) != 0 || value != "true") continue;
        ++bought;
        spent += int_of(end, "LockPrice_" + key.substr(mark.size()));
    }

    // A theme changed on the match screen is paid by a video and moves no diamonds or keys, so
    // it adds nothing to the sums below; the season takes that way at least once.
    static const std::regex theme_video(R"(rewarded video "ChangeTheme" paid)");
    const auto theme_changes = all_matches(run.out, theme_video).size();
    EXPECT_GE(theme_changes, 1U) << "a theme changed on the match screen";

    EXPECT_EQ(claims, DailyTask::kRows) << "the day's three tasks claimed";
    EXPECT_GE(spins, 1);
    EXPECT_GT(chests.opened, 0) << "the chest room opened";
    EXPECT_GT(bought, 0);

    const int level = start_level + wins;
    EXPECT_EQ(int_of(end, "UDUnlockLevel"), level);
    EXPECT_EQ(int_of(end, "RunningCountry"), country_of(level));
    EXPECT_GE(int_of(end, "RunningCountry"), 2) << "the season reaches the second country";
    EXPECT_EQ(int_of(end, "UDKey"), int_of(start, "UDKey") + wins * win.keys - chests.opened);
    EXPECT_EQ(int_of(end, "UDDiamond"), int_of(start, "UDDiamond") + losses * loss.diamonds + wins * win.diamonds +
                                            level_rows + country_rewards + spin_diamonds + chests.diamonds +
                                            task_rewards - spent)
        << "losses " << losses << " x " << loss.diamonds << ", wins " << wins << " x " << win.diamonds
        << ", level rows " << level_rows << ", country " << country_rewards << ", spins " << spin_diamonds
        << ", chests " << chests.diamonds << ", tasks " << task_rewards << ", bought for " << spent << ", "
        << theme_changes << " theme changes";
}

// Every contest is entered from the hub's match screen, as a player enters it: the script uses
// no `room` shortcut.
TEST(HostSeason, TheSeasonEntersEveryRoomFromTheMatchScreen) {
    const std::string script = read_file(fs::path(TEST_SOURCE_DIR) / "tools" / "season.script");
    ASSERT_FALSE(script.empty());
    EXPECT_FALSE(std::regex_search(script, std::regex(R"((^|\n)\s*room\b)")));
}

TEST(HostSeason, TheSeasonScriptEndsWithTheRewardsAddedUp) {
    const fs::path dir = hosts::testing::fresh_test_dir("host_season");
    const SeasonRun run = play_season(dir, 1);
    ASSERT_EQ(run.status, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
    EXPECT_EQ(int_of(read_store(run.output("season-start.txt")), "UDUnlockLevel"), 1) << "a fresh install";
    EXPECT_EQ(int_of(read_store(run.output("season-start.txt")), "UDDiamond"), 2000);
    expect_rewards_add_up(run);
    fs::remove_all(dir);
}

// The season's taps follow the pinned seed's draws. Under another seed it either still ends
// with its rewards added up, or stops at the line whose picture does not show, saying so.
TEST(HostSeason, AnotherSeedEndsSoundlyOrNamesTheLineThatFailed) {
    const fs::path dir = hosts::testing::fresh_test_dir("host_season");
    const SeasonRun run = play_season(dir, 2);
    if (run.status == 0) {
        expect_rewards_add_up(run);
    } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(std::regex_search(run.err, std::regex(R"(line \d+: no visible (node shows|label reads) ')")))
            << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
    }
    fs::remove_all(dir);
}

}  // namespace
