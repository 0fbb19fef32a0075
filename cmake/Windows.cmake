# What a Windows build adds: programs that carry their C and C++ runtime (they import only
# Windows' own DLLs), Windows 7 and later as the target, and Win32's header kept lean.
add_link_options(-static -static-libgcc -static-libstdc++)
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX UNICODE
                        _UNICODE)
# SQLite's amalgamation is C; the programs' resources are compiled by windres.
enable_language(C)
enable_language(RC)
