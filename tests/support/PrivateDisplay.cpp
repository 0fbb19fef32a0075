/*
 * Runs an Xvfb server as a child process and works on its windows in two ways. Searches, titles,
 * geometry, keys and clicks go through short xdotool runs whose text output is parsed here. Icons,
 * class names, screenshots and close requests go through Xlib, over a connection opened for that
 * one call. The change watch instead keeps one connection for its lifetime, so that WaitForWindow
 * can sleep between searches: the watch must exist before the first search, or a window appearing
 * in between would go unnoticed.
 */
#include "PrivateDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <sstream>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// Closing also sends requests still buffered in the connection, which RequestClose depends on.
// unique_ptr skips the deleter for null, so a failed open needs no cleanup.
struct CloseDisplay {
    void operator()(Display* Connection) const { XCloseDisplay(Connection); }
};
using Connection = std::unique_ptr<Display, CloseDisplay>;

Connection Connect(const std::string& Name) {
    Connection connection(XOpenDisplay(Name.c_str()));
    if (!connection)
        throw std::runtime_error("cannot open display " + Name);
    return connection;
}

// A pixel as the server's depth of 24 holds it, eight bits each of red, green and blue; opaque.
QRgb ColourOf(XImage* Image, int X, int Y) {
    return 0xFF000000u | static_cast<QRgb>(XGetPixel(Image, X, Y) & 0xFFFFFFu);
}

} // namespace

PrivateDisplay::PrivateDisplay() {
    // With -displayfd the server picks a free number itself and writes it to our pipe. Without
    // -noreset it would reset whenever its last client leaves, and a program started during that
    // reset could not connect.
    FServer = std::make_unique<ChildProcess>(
        "Xvfb",
        std::vector<std::string>{"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten",
                                 "tcp", "-noreset"},
        ChildProcess::Options{.DiscardErrors = true});
    // The newline marks the number as complete; without waiting for it, "12" could be read as "1".
    // An output of "12\n" makes the name ":12".
    if (!FServer->WaitForOutput("\n", 30s))
        throw std::runtime_error("Xvfb did not start");
    const std::string& number = FServer->Output();
    FName = ":" + number.substr(0, number.find('\n'));
}

std::vector<XWindow> PrivateDisplay::WindowsTitled(const std::string& Title) const {
    // xdotool takes the name as a regular expression that may match anywhere in a title; the
    // anchors keep "Log" from finding "Log 2".
    return Windows(XDoTool({"search", "--onlyvisible", "--name", "^" + Title + "$"}));
}

std::vector<XWindow> PrivateDisplay::WindowsOf(pid_t Pid) const {
    // The match relies on the process id that a program records on its own windows.
    return Windows(XDoTool({"search", "--onlyvisible", "--pid", std::to_string(Pid)}));
}

std::string PrivateDisplay::Title(XWindow Window) const {
    std::string title = XDoTool({"getwindowname", std::to_string(Window)});
    return title.substr(0, title.find('\n'));
}

std::string PrivateDisplay::Geometry(XWindow Window) const {
    std::istringstream lines(XDoTool({"getwindowgeometry", "--shell", std::to_string(Window)}));
    std::string x, y, width, height;
    for (std::string line; std::getline(lines, line);) {
        // A line without "=" gives npos, and npos + 1 is 0, so the whole line becomes the value;
        // no prefix below matches it, and it is dropped like the other keys.
        const std::string value = line.substr(line.find('=') + 1);
        if (line.starts_with("X="))
            x = value;
        else if (line.starts_with("Y="))
            y = value;
        else if (line.starts_with("WIDTH="))
            width = value;
        else if (line.starts_with("HEIGHT="))
            height = value;
    }
    return width + "x" + height + "+" + x + "+" + y;
}

std::string PrivateDisplay::IconSize(XWindow Window) const {
    const Connection connection = Connect(FName);
    Display* display = connection.get();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::string size;
    // _NET_WM_ICON holds width, height and the pixels of each image; the first two are enough.
    if (XGetWindowProperty(display, Window, XInternAtom(display, "_NET_WM_ICON", False), 0, 2,
                           False, XA_CARDINAL, &type, &format, &count, &left, &data) == Success &&
        type == XA_CARDINAL && count == 2) {
        // Xlib hands over 32-bit property items as an array of long, even where long has 64 bits,
        // so the data must not be read as 32-bit integers.
        const auto* numbers = reinterpret_cast<const unsigned long*>(data);
        size = std::to_string(numbers[0]) + "x" + std::to_string(numbers[1]);
    }
    // Xlib may allocate data even when the type or count is not the one wanted, so it is freed
    // outside the branch above.
    if (data)
        XFree(data);
    return size;
}

std::string PrivateDisplay::WindowClass(XWindow Window) const {
    const Connection connection = Connect(FName);
    XClassHint hint{};
    if (XGetClassHint(connection.get(), Window, &hint) == 0)
        return "";
    const std::string shown = std::string(hint.res_name) + "/" + hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return shown;
}

void PrivateDisplay::PressKey(XWindow Window, const std::string& Key) const {
    // One run does both steps in order. The key is given no window of its own, so it goes to
    // whichever has the focus, as real typing does.
    XDoTool({"windowfocus", std::to_string(Window), "key", Key});
}

void PrivateDisplay::Click(XWindow Window, int X, int Y) const {
    // The server takes the move before the click; xdotool's --sync would wait 15 s for a move
    // that does not happen when the pointer is there already.
    XDoTool({"mousemove", "--window", std::to_string(Window), std::to_string(X), std::to_string(Y),
             "click", "1"});
}

QImage PrivateDisplay::Screenshot(XWindow Window) const {
    const Connection connection = Connect(FName);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(connection.get(), Window, &attributes))
        throw std::runtime_error("no window " + std::to_string(Window));
    XImage* image = XGetImage(connection.get(), Window, 0, 0, attributes.width, attributes.height,
                              AllPlanes, ZPixmap);
    if (!image)
        throw std::runtime_error("cannot read window " + std::to_string(Window));
    QImage shown(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            shown.setPixel(x, y, ColourOf(image, x, y));
    XDestroyImage(image);
    return shown;
}

void PrivateDisplay::RequestClose(XWindow Window) const {
    const Connection connection = Connect(FName);
    Display* display = connection.get();
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = Window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window. That program decides whether to close, so the window may still be there on return.
    XSendEvent(display, Window, False, NoEventMask, &message);
}

std::string PrivateDisplay::XDoTool(const std::vector<std::string>& Arguments) const {
    ChildProcess tool("xdotool", Arguments,
                      {.Environment = {"DISPLAY=" + FName}, .DiscardErrors = true});
    // The exit code is not looked at: a search without a match simply yields empty output, and so
    // an empty list.
    if (!tool.Wait(30s))
        throw std::runtime_error("xdotool did not finish");
    return tool.Output();
}

std::vector<XWindow> PrivateDisplay::Windows(const std::string& Listing) {
    std::vector<XWindow> windows;
    std::istringstream ids(Listing);
    for (XWindow id; ids >> id;)
        windows.push_back(id);
    return windows;
}

namespace {

// A window may be gone before the watch asks for its events; that is no fault of the test.
int IgnoreErrors(Display*, XErrorEvent*) {
    // Xlib ignores this value. What matters is that the default handler, which ends the process,
    // is not called.
    return 0;
}

void WatchTopLevel(Display* Server, XWindow Window) {
    // Watching the root does not report property changes of its children, so each top-level window
    // needs this. Event masks are kept per client, so the program's own selection stays as it was.
    XSelectInput(Server, Window, PropertyChangeMask);
}

} // namespace

// Server is initialised first: if connecting throws, the error handler has not been replaced yet.
// The handler is process-wide, so watches that overlap must end in reverse order.
struct PrivateDisplay::WindowChanges::Watch {
    Connection Server;
    XErrorHandler Previous;
};

PrivateDisplay::WindowChanges::WindowChanges(const std::string& Name)
    : FWatch(std::make_unique<Watch>(Watch{Connect(Name), XSetErrorHandler(IgnoreErrors)})) {
    Display* server = FWatch->Server.get();
    const XWindow root = DefaultRootWindow(server);
    // Selected before the tree is read, so a window created meanwhile is either in the list or
    // announced by an event; the other order could lose it.
    XSelectInput(server, root, SubstructureNotifyMask);
    XWindow parent = 0, unused = 0;
    XWindow* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(server, root, &unused, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i)
            WatchTopLevel(server, children[i]);
        XFree(children);
    }
    // The server has taken all selections once this returns, so any change after the caller's
    // first search is reported. False keeps events that have already come.
    XSync(server, False);
}

PrivateDisplay::WindowChanges::~WindowChanges() {
    // Brings in errors still on their way while IgnoreErrors is in place; the connection itself
    // closes only after the old handler is back.
    XSync(FWatch->Server.get(), False);
    XSetErrorHandler(FWatch->Previous);
}

bool PrivateDisplay::WindowChanges::WaitUntil(
    std::chrono::steady_clock::time_point Deadline) const {
    Display* server = FWatch->Server.get();
    // Xlib may already have read events off the socket, and poll would not wake for those, so its
    // queue is asked first.
    while (XPending(server) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            Deadline - std::chrono::steady_clock::now());
        if (left <= 0ms)
            return false;
        // The cast above rounds down, so one is added: with 5.7 ms left, poll sleeps up to 6 ms
        // rather than waking just short of the deadline.
        pollfd connection{ConnectionNumber(server), POLLIN, 0};
        ::poll(&connection, 1, static_cast<int>(left.count()) + 1);
    }
    // Every change that has come counts as one: Find is asked once for all of them.
    while (XPending(server) > 0) {
        XEvent event{};
        XNextEvent(server, &event);
        // A new window often gets its title later, which only its own watch reports. The XPending
        // that finds the queue empty also sends this request, before Find looks again.
        if (event.type == CreateNotify)
            WatchTopLevel(server, event.xcreatewindow.window);
    }
    return true;
}
