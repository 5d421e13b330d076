/*
 * Keeps the values in a sorted map under one mutex, handing out copies so that no reader holds a
 * reference into it.
 */
#include "engine/services/memory_store.h"

namespace eng {

std::optional<StoreValue> MemoryStore::get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::commit(std::span<const StoreWrite> writes) {
    // Held over the whole loop, so other threads see all of a commit or nothing.
    std::lock_guard lock(mutex_);
    for (const StoreWrite& w : writes) {
        if (auto it = values_.find(w.key); it != values_.end()) it->second = w.value;
        else values_.emplace(std::string(w.key), w.value);
    }
}

std::vector<std::pair<std::string, StoreValue>> MemoryStore::entries() const {
    std::lock_guard lock(mutex_);
    return {values_.begin(), values_.end()};
}

}  // namespace eng
