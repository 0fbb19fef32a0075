/*
 * Gives each open handle a single owner, which closes it when destroyed.
 */
#include "SystemFile.h"

#include <utility>

TSystemFile::~TSystemFile() {
    String ignored;
    if (IsOpen())
        Close(ignored);
}

TSystemFile::TSystemFile(TSystemFile&& Other) noexcept
    : FHandle(std::exchange(Other.FHandle, Closed)) {}

TSystemFile& TSystemFile::operator=(TSystemFile&& Other) noexcept {
    if (this != &Other) {
        // Takes over the present handle and closes it as this block ends.
        TSystemFile old(std::move(*this));
        FHandle = std::exchange(Other.FHandle, Closed);
    }
    return *this;
}
