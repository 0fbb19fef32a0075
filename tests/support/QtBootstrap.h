// The Qt side of the GUI tests: Qt's offscreen platform (unless the environment names another),
// with one device pixel per logical pixel, so that a grabbed widget holds exactly the pixels its
// control painted.
#pragma once

// Chooses the platform and the scaling; call before the Qt application object is made.
void UseOffscreenPlatform();
// Makes a Qt application that lives until the process ends, unless one exists. Not for a test
// program with GuiTest suites, which make and end an application of their own per suite.
void EnsureOffscreenApp();
