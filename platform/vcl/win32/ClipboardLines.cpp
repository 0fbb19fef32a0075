// The clipboard on Windows: the lines as CF_UNICODETEXT, joined by CR LF as Windows' programs
// take text, put there by a hidden window of the layer's own that owns the clipboard's text.
#include "ClipboardLines.h"

#include "WinApi.h"
#include "WinText.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// The most lines joined on the window's thread: a millisecond or so.
constexpr int JoinedAtOnce = 1 << 16;

// Lines that are no UTF-8 show U+FFFD where they are not.
std::wstring Joined(const TMemoLines& Lines, int First, int Last) {
    std::size_t size = 2 * static_cast<std::size_t>(Last - First);
    for (int i = First; i <= Last; ++i)
        size += Lines.Line(i).size();
    std::wstring text;
    text.reserve(size);
    for (int i = First; i <= Last; ++i) {
        if (i > First)
            text += L"\r\n";
        text += ToWide(String(Lines.Line(i)));
    }
    return text;
}

HWND ClipboardOwner() {
    static const HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                              nullptr, GetModuleHandleW(nullptr), nullptr);
    return owner;
}

void PutOnClipboard(const std::wstring& Text) {
    const std::size_t bytes = (Text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return;
    std::memcpy(GlobalLock(memory), Text.c_str(), bytes);
    GlobalUnlock(memory);
    if (OpenClipboard(ClipboardOwner())) {
        EmptyClipboard();
        if (SetClipboardData(CF_UNICODETEXT, memory))
            memory = nullptr; // the clipboard's now
        CloseClipboard();
    }
    if (memory)
        GlobalFree(memory);
}

} // namespace

void TClipboardLines::Copy(const TMemoLines& Lines, int First, int Last) {
    if (Last - First < JoinedAtOnce) {
        FWork.Drop();
        PutOnClipboard(Joined(Lines, First, Last));
        return;
    }
    const TLatestWork::TTicket ticket = FWork.Start();
    auto copied = std::make_shared<TMemoLines>(Lines);
    auto text = std::make_shared<std::wstring>();
    RunOffTheWindowThread([copied, text, First, Last] { *text = Joined(*copied, First, Last); },
                          [ticket, text] {
                              if (ticket.Wanted())
                                  PutOnClipboard(*text);
                          });
}
