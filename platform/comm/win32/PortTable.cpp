#include "PortTable.h"

namespace {

std::uintptr_t KeyOf(HANDLE handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

} // namespace

HANDLE TPortTable::Add(std::shared_ptr<TSerialPort> port) {
    std::lock_guard lock(FMutex);
    const std::uintptr_t key = FNext++;
    FPorts.emplace(key, std::move(port));
    return reinterpret_cast<HANDLE>(key);
}

std::shared_ptr<TSerialPort> TPortTable::Find(HANDLE handle) const {
    std::lock_guard lock(FMutex);
    const auto found = FPorts.find(KeyOf(handle));
    return found == FPorts.end() ? nullptr : found->second;
}

std::shared_ptr<TSerialPort> TPortTable::Remove(HANDLE handle) {
    std::lock_guard lock(FMutex);
    const auto found = FPorts.find(KeyOf(handle));
    if (found == FPorts.end()) {
        return nullptr;
    }
    std::shared_ptr<TSerialPort> port = std::move(found->second);
    FPorts.erase(found);
    return port;
}

TPortTable& Ports() {
    // Never destroyed: a thread may still be inside a call when the process exits, and must not
    // find the table gone under it.
    static TPortTable* const table = new TPortTable;
    return *table;
}
