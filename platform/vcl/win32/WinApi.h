// Windows' own header for the Win32 backend's files, made to live beside the layer's headers.
#pragma once

// The layer has an ExitProcess of its own (vcl/System.h: it ends the process without running
// anything more); kernel32's declaration of the same name would clash with it, so windows.h
// declares it under another name here. The backend ends the process with TerminateProcess.
#define ExitProcess Win32ExitProcessDeclaration
#include <windows.h>
#undef ExitProcess

// Macros of windows.h that are names of the layer: its charset constants (vcl/Graphics.h, of the
// same values) and its FindResource (vcl/Resources.h; the backend calls FindResourceW).
#undef ANSI_CHARSET
#undef DEFAULT_CHARSET
#undef FindResource
