// The fonts' configuration and the application's list of the installed fonts, read on a thread
// of their own while the application starts: fontconfig's files and caches take several
// milliseconds to read, and nothing needs them until the first form's controls measure their
// texts. Private to the layer's sources.
#pragma once

// Starts the reading; call once the application object exists.
void StartLoadingFonts();

// Returns once the reading that StartLoadingFonts started is done; at once if none was started.
void WaitForFontsLoaded();
