// The parts of TBitmap that both backends share (BitmapFiles.cpp): its palette, its BMP bytes and
// files, and the stored layout's form. Private to the layer's sources.
#pragma once

#include <cstdint>
#include <vector>

// The BMP file inside a stored layout's bitmap data (ReadData's form); empty for an empty image.
// Raises EInvalidGraphic when the count does not match the data.
std::vector<std::uint8_t> StoredBitmapFile(const std::vector<std::uint8_t>& Data);
