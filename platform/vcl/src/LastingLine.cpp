#include "vcl/LastingLine.h"

#include <array>
#include <atomic>
#include <mutex>
#include <utility>

namespace {

// Constant-initialised, so that lines made by other files' static initialisers find it ready.
constinit std::array<std::atomic<const TLastingLine*>, TLastingLine::Capacity> Catalogue{};
constinit std::size_t Registered = 0; // under Registering()

// Made on first use, ready for other files' static initialisers too (a mutex of MinGW's threads
// has no constant initialiser).
std::mutex& Registering() {
    static std::mutex registering;
    return registering;
}

TLastingLine::TId Register(const TLastingLine& Line) {
    const std::lock_guard lock(Registering());
    if (Registered == TLastingLine::Capacity)
        return TLastingLine::NoId;
    Catalogue[Registered].store(&Line, std::memory_order_release);
    return static_cast<TLastingLine::TId>(Registered++);
}

} // namespace

static_assert(TLastingLine::Capacity <= TLastingLine::NoId, "NoId is no line's number");

TLastingLine::TLastingLine(String Text) : FText(std::move(Text)), FId(Register(*this)) {}

std::string_view TLastingLine::TextOf(TId Id) {
    return Catalogue[Id].load(std::memory_order_acquire)->FText;
}
