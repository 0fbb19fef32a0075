// The layer's texts are UTF-8; Windows' wide calls take UTF-16.
#pragma once

#include "vcl/System.h"

#include <string>

std::wstring ToWide(const String& Text);
String FromWide(const std::wstring& Text);
String FromWide(const wchar_t* Text, std::size_t Length);
