// Forms and the application object.
#pragma once

#include "vcl/Controls.h"
#include "vcl/TypInfo.h"

#include <functional>

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// A top-level window. Its Left, Top, Width and Height are the outer placement, frame included;
// its controls sit in the client area, which is the outer size less the frame of the classic
// Windows look at 96 dpi (ClientWidth, ClientHeight). Where a window manager draws the frame,
// it adds its own around the client area.
class TForm : public TWinControl {
public:
    static constexpr int FrameWidth = 4;     // the sizing border, on every side
    static constexpr int CaptionHeight = 19; // the caption bar, below the top border

    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    int ClientWidth() const;
    int ClientHeight() const;
    // Shows the window and brings it to the front.
    void Show();
    // Closes the window as its close box does: OnClose decides, and the main form's close ends
    // the application.
    void Close();

    // Builds the form from Layout, a stored layout in the text form syntax whose root object is
    // of the class that Info describes (vcl/Reader.h), then runs OnCreate. An exception leaving
    // OnCreate is shown with Application->HandleException and the form goes on.
    void LoadLayout(const TPublishedInfo& Info, const String& Layout);

    // Runs once the form and all of its controls exist.
    TNotifyEvent OnCreate;
    // Runs when the window is asked to close, with Action caHide; caNone keeps it open. Once the
    // main form closes, the application ends.
    TCloseEvent OnClose;

protected:
    void CaptionChanged() override;
    void BoundsChanged() override;
    void VisibleChanged() override;
    void TabOrderChanged() override;

private:
    class TWindow;

    // Whether a request to close the window goes ahead.
    bool CloseRequested();
};

// The application: its message loop, its main form, and how it shows errors.
class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);

    // Sets up the window system (once) and the display of exceptions that leave event handlers;
    // the windows take the icon that the program holds as the resource MAINICON (an XPM image),
    // if any.
    void Initialize();
    // The caption of the message boxes shown on the application's behalf.
    String Title() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    TForm* MainForm() const { return FMainForm; }

    // Creates a form of class T owned by the application and stores it in Reference before any
    // of its handlers runs; it is built from the layout stored under its class name and becomes
    // the main form if there is none yet.
    template <class T> void CreateForm(T*& Reference) {
        const TPublishedInfo& info = PublishedInfo<T>();
        Reference = new T(this);
        try {
            Reference->LoadLayout(info, StoredLayout(info.ClassName()));
        } catch (...) {
            delete Reference;
            Reference = nullptr;
            throw;
        }
        if (!FMainForm)
            FMainForm = Reference;
    }

    // Shows the main form and runs the message loop until the application is terminated.
    void Run();
    // Ends the message loop.
    void Terminate();

    // The default handling of an exception that left an event handler: ShowException.
    void HandleException(const std::exception& E);
    // A modal box with the stop icon, the application's title as caption and the exception's
    // message, with a period added when its last character sorts after the period.
    void ShowException(const std::exception& E);

private:
    static void UseStoredIcon();
    // The layout stored for a form class; raises EResNotFound.
    static String StoredLayout(const String& ClassName);

    String FTitle;
    TForm* FMainForm = nullptr;
};

extern TApplication* Application;

template <> const TMetaClass& MetaClassOf<TForm>();
