// Pictures of what the Win32 backend drew: a DIB's pixels, a window's client area as the screen
// shows it (BitBlt) and as the window paints it when asked (PrintWindow), compared pixel by pixel.
#pragma once

#include "RgbPicture.h"
#include "WinImage.h"

#include <gtest/gtest.h>

RgbPicture PictureOf(const TPixelView& Pixels);
RgbPicture ScreenPicture(HWND Window);
RgbPicture PrintedPicture(HWND Window);

testing::AssertionResult SamePixels(const RgbPicture& Expected, const RgbPicture& Actual);

// A path that the C library and wine open: the file in Folder.
std::string InFolder(const std::string& Folder, const std::string& Name);
