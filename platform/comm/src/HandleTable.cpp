#include "HandleTable.h"

namespace {

std::uintptr_t KeyOf(HANDLE handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

} // namespace

HANDLE HandleTable::add(std::shared_ptr<Port> port) {
    std::lock_guard lock(mutex_);
    const std::uintptr_t key = next_++;
    ports_.emplace(key, std::move(port));
    return reinterpret_cast<HANDLE>(key);
}

std::shared_ptr<Port> HandleTable::find(HANDLE handle) const {
    std::lock_guard lock(mutex_);
    const auto found = ports_.find(KeyOf(handle));
    return found == ports_.end() ? nullptr : found->second;
}

std::shared_ptr<Port> HandleTable::remove(HANDLE handle) {
    std::lock_guard lock(mutex_);
    const auto found = ports_.find(KeyOf(handle));
    if (found == ports_.end()) {
        return nullptr;
    }
    std::shared_ptr<Port> port = std::move(found->second);
    ports_.erase(found);
    return port;
}

HandleTable& Handles() {
    // Never destroyed: a thread may still be inside a call when the process exits, and must not
    // find the table gone under it.
    static HandleTable* const table = new HandleTable;
    return *table;
}
