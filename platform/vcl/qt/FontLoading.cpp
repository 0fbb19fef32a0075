#include "FontLoading.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {

std::jthread Loading;

// Both are safe on any thread: fontconfig's set-up and Qt's font database are guarded.
void LoadFonts() {
    FcInit();
    QFontDatabase::families();
}

} // namespace

void StartLoadingFonts() {
    Loading = std::jthread(LoadFonts);
}

void WaitForFontsLoaded() {
    if (Loading.joinable())
        Loading.join();
}
