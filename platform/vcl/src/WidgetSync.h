// While the window's thread handles what another thread handed over (a batch of received codes),
// controls keep two things they would otherwise tell their widgets at once: whether they are
// enabled, and that they need a repaint. When the hand-off is done, each control tells its widget
// whether it is enabled, and the repaints are asked for at the next displayed frame. A batch that
// enables and disables two buttons for every bill and sets a panel many times then costs Qt one
// change per control, and a stream of batches one repaint a frame. Nobody sees the difference:
// the window's thread paints and takes input only between hand-offs. A message box shown during
// one is another matter: its own loop paints and runs further hand-offs while it is open, so the
// box shows the kept changes first and lifts the keeping for as long as it is open (TBoxOpen),
// and the window goes on showing what those hand-offs change.
#pragma once

class TControl;

class TWidgetSync {
public:
    // Open for the length of a hand-off; scopes nest, and the end of the outermost one shows what
    // was kept.
    class TScope {
    public:
        TScope();
        ~TScope();
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;
    };

    // Open while a message box is: the scopes open around it keep nothing meanwhile, the scopes
    // of the hand-offs that the box's loop runs keep and show as if no other were open, and the
    // keeping goes on when the box is closed.
    class TBoxOpen {
    public:
        TBoxOpen();
        ~TBoxOpen();
        TBoxOpen(const TBoxOpen&) = delete;
        TBoxOpen& operator=(const TBoxOpen&) = delete;

    private:
        int FScopesAround;
    };

    // True while a scope is open on the window's thread, outside any box opened since.
    static bool Keeping();
    // Control has a change to show at the end of the scope; a control is listed once.
    static void Keep(TControl& Control);
    // Control's widget is repainted at the next displayed frame; a control is listed once.
    static void RepaintAtNextFrame(TControl& Control);
    // Control goes away before its changes are shown.
    static void Forget(TControl& Control);
    // Shows every kept change now, and asks for the kept repaints.
    static void ShowKept();
};
