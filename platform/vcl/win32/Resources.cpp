// Resources are RCDATA resources of the program, named by their name (cmake/Resources.cmake).
#include "vcl/Resources.h"

#include "WinApi.h"
#include "WinText.h"

std::optional<String> FindResource(const String& Name) {
    const std::wstring name = ToWide(Name);
    HRSRC found = FindResourceW(nullptr, name.c_str(), RT_RCDATA);
    if (!found)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return std::nullopt;
    return String(static_cast<const char*>(bytes), SizeofResource(nullptr, found));
}
