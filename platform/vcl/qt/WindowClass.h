// The window class every window of the program carries, so that a desktop matches its windows to
// the installed desktop entry (StartupWMClass, the Wayland app id).
#pragma once

class QWidget;

// "ba-console": the desktop entry's name.
extern const char* const ProgramWindowClass;

// Gives the application the desktop entry's name (the Wayland app id); call once it exists.
void UseProgramDesktopName();

// Sets WM_CLASS ("ba-console", "ba-console") on the top-level Window on X11, creating its native
// window if it has none yet; elsewhere it does nothing. Qt would take the class from the
// application's name, which stays empty so that boxes without a title keep an empty caption.
void MarkProgramWindow(QWidget* Window);
