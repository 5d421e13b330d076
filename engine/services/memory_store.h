#pragma once
// A store that lives in memory only: quick tests, and the fallback when no file can be used.
#include <map>
#include <mutex>

#include "engine/services/key_value_store.h"

namespace eng {

class MemoryStore final : public KeyValueStore {
public:
    [[nodiscard]] std::optional<StoreValue> get(std::string_view key) const override;
    void commit(std::span<const StoreWrite> writes) override;
    [[nodiscard]] std::vector<std::pair<std::string, StoreValue>> entries() const override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, StoreValue, std::less<>> values_;
};

}  // namespace eng
