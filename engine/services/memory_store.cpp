/*
 * Keeps the entries in an ordered map, with each method holding the mutex for its whole run.
 */
#include "engine/services/memory_store.h"

namespace eng {

std::optional<StoreValue> MemoryStore::get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::set(std::string_view key, StoreValue value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
}

std::vector<std::pair<std::string, StoreValue>> MemoryStore::entries() const {
    std::lock_guard lock(mutex_);
    // A copy, made under the lock, so later sets do not change it.
    return {values_.begin(), values_.end()};
}

}  // namespace eng
