#pragma once
// Compaction of the managers' lists (actions, timers, listeners).
//
// Freeing a dead item can run arbitrary code: a callback's captures may own the last reference
// to a node, whose clean-up marks more items dead and asks for compaction again. So dead items
// are moved out first and freed only once the list is whole; a request that arrives meanwhile
// (`reaping` is set) returns at once and the next round of the running loop picks its items up.
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

template <class T, class IsDead>
void reap(std::vector<T>& items, std::vector<T>& graveyard, std::size_t& dead, bool& reaping, IsDead is_dead) {
    if (reaping) return;
    reaping = true;
    while (dead > 0) {
        dead = 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (is_dead(items[i]))
                graveyard.push_back(std::move(items[i]));
            else if (kept++ != i)
                items[kept - 1] = std::move(items[i]);
        }
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
        graveyard.clear();  // may mark more items dead: the loop goes round again
    }
    reaping = false;
}

}  // namespace eng
