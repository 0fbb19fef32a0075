/*
 * Shows lines of text in a scrolling view that lays out lines only as they are needed. Changes to
 * the lines, the font or the bars go through CatchUpLater, so a burst of them costs one CatchUp a
 * frame, which measures the font, sets the scroll ranges, scrolls and invalidates. Paint then lays
 * out the visible lines through LaidOut and drops layouts that are out of sight. Layouts and the
 * selection are kept by a line's lasting number (Numbered), which is its index plus the count of
 * lines gone, so they still fit when old lines go.
 */
#include "MemoView.h"

#include "RunGuarded.h"
#include "WinText.h"

#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>

namespace {

// The space between the frame and the text, as a plain-text editor leaves it.
constexpr int Margin = 4;
// How far a line is laid out when the view scrolls sideways, in widths of the view.
constexpr int ScreensWide = 3;
// At most once a displayed frame.
constexpr ULONGLONG FrameMs = 16;
constexpr UINT_PTR CatchUpTimer = 1;
// Posted when a catch-up may run at once; CatchUpTimer waits out the rest of a frame instead.
constexpr UINT CatchUpNow = WM_APP + 0x4D;

// The window's device context with a font selected, while it lives.
class TMeasuring {
public:
    TMeasuring(HWND Window, HFONT Font) : FWindow(Window), FContext(GetDC(Window)) {
        FOld = SelectObject(FContext, Font ? Font : GetStockObject(DEFAULT_GUI_FONT));
    }
    ~TMeasuring() {
        // The former font goes back before the context is released, since a font still selected in
        // a context cannot be deleted properly.
        SelectObject(FContext, FOld);
        ReleaseDC(FWindow, FContext);
    }
    TMeasuring(const TMeasuring&) = delete;
    TMeasuring& operator=(const TMeasuring&) = delete;

    HDC Context() const { return FContext; }

private:
    HWND FWindow;
    HDC FContext;
    HGDIOBJ FOld;
};

// GDI takes lengths as int; a larger size would turn negative in a plain cast.
int Clamped(std::size_t Size) {
    return static_cast<int>(std::min<std::size_t>(Size, INT_MAX));
}

int WidthOf(HDC Context, const wchar_t* Text, std::size_t Length) {
    SIZE extent{};
    GetTextExtentPoint32W(Context, Text, Clamped(Length), &extent);
    return extent.cx;
}

// The length of the row that starts Text: as many characters as fit Width, cut after the last
// blank among them (or the blank just past them), anywhere when there is none; at least one.
std::size_t RowLength(HDC Context, std::wstring_view Text, int Width) {
    INT fit = 0;
    SIZE extent{};
    GetTextExtentExPointW(Context, Text.data(), Clamped(Text.size()), Width, &fit, nullptr,
                          &extent);
    // At least one character even when none fits, or the loop in LaidOut that steps by this length
    // would never end.
    const auto fits = static_cast<std::size_t>(std::max(fit, 1));
    if (fits >= Text.size())
        return Text.size();
    // For "one two" with 5 characters fitting, the first 6 are searched, the blank is at 3 and the
    // row is "one ", 4 long. With 3 fitting, the blank just past them is found and the row is 4 as
    // well, its blank hanging over the edge. A blank at 0 is no place to cut, as the row would
    // hold nothing else.
    const std::size_t blank = Text.substr(0, fits + 1).find_last_of(L' ');
    return blank == std::wstring_view::npos || blank == 0 ? fits : blank + 1;
}

// The smallest advance of a visible character of the font, at least one pixel.
int NarrowestAdvance(HDC Context) {
    INT widths[0x100 - 0x20] = {};
    if (!GetCharWidth32W(Context, 0x20, 0xFF, widths))
        return 1;
    // Control characters (0x7F to 0x9F) and characters without width are passed over. The result
    // is a divisor in ShownLength, hence never 0; the fallback of 1 errs towards laying out too
    // much text rather than too little.
    int narrowest = INT_MAX;
    for (int c = 0x20; c <= 0xFF; ++c)
        if ((c < 0x7F || c >= 0xA0) && widths[c - 0x20] > 0)
            narrowest = std::min(narrowest, static_cast<int>(widths[c - 0x20]));
    return narrowest == INT_MAX ? 1 : narrowest;
}

// A menu entry's caption as the title of the dialog it opens, without the ellipsis that says that
// it opens one.
String DialogTitle(String Caption) {
    if (Caption.ends_with("..."))
        Caption.resize(Caption.size() - 3);
    return Caption;
}

SCROLLINFO ScrollInfo(UINT Mask) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = Mask;
    return info;
}

bool KeyHeld(int Key) {
    return (GetKeyState(Key) & 0x8000) != 0;
}

} // namespace

TMemoView::TMemoView() {
    SetWindowLongPtrW(Handle(), GWL_STYLE,
                      GetWindowLongPtrW(Handle(), GWL_STYLE) | WS_TABSTOP | WS_CLIPCHILDREN);
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE,
                      GetWindowLongPtrW(Handle(), GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    // Also sets FWrap, and its SWP_FRAMECHANGED makes the edge style set above take effect.
    SetScrollBars(false, false);
}

void TMemoView::Append(const String& Line) {
    FLines.Add(Line);
    CatchUpLater(TShow::LastLine);
}

void TMemoView::Append(const TLastingLine& Line) {
    FLines.Add(Line);
    CatchUpLater(TShow::LastLine);
}

void TMemoView::Replace(const std::vector<String>& Lines) {
    TMemoLines lines;
    for (const String& line : Lines)
        lines.Add(line);
    Install(std::move(lines), TShow::FirstLine);
}

// Puts Lines in place of the present lines, followed by those of the present lines numbered Since
// or later. With Since 120, 100 lines gone and 50 held, indexes 20 to 49 are carried over; a Since
// below the count of gone lines starts at index 0. The view goes to the end only if something was
// carried over.
void TMemoView::Adopt(TMemoLines Lines, std::int64_t Since) {
    const std::int64_t first = std::max<std::int64_t>(Since - FLines.Gone(), 0);
    for (std::int64_t i = first; i < FLines.Count(); ++i)
        Lines.Add(FLines.Line(static_cast<int>(i)));
    Install(std::move(Lines), first < FLines.Count() ? TShow::LastLine : TShow::FirstLine);
}

// Lines and their numbers start afresh: what was laid out or selected goes with the old lines.
void TMemoView::Install(TMemoLines Lines, TShow Show) {
    FLines = std::move(Lines);
    FLaidOut.clear();
    FAnchor = FCaret = -1;
    CatchUpLater(Show);
}

void TMemoView::SetScrollBars(bool Horizontal, bool Vertical) {
    FHorizontalBar = Horizontal;
    FVerticalBar = Vertical;
    // Without a horizontal bar there is no way to reach text beyond the edge, so lines wrap.
    FWrap = !Horizontal;
    LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE) & ~(WS_HSCROLL | WS_VSCROLL);
    style |= (Horizontal ? WS_HSCROLL : 0) | (Vertical ? WS_VSCROLL : 0);
    SetWindowLongPtrW(Handle(), GWL_STYLE, style);
    // Windows keeps using the old frame after a style change until SWP_FRAMECHANGED makes it work
    // the frame out again.
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Rows cut for wrapping do not suit unwrapped lines, nor the other way round, and a vertical
    // bar changes the width.
    FLaidOut.clear();
    CatchUpLater(TShow::AsItIs);
}

void TMemoView::SetSaveAs(const String& Caption, std::function<void(const String& Path)> Save) {
    FSaveAsCaption = Caption;
    FSave = std::move(Save);
}

RECT TMemoView::ClientArea() const {
    RECT area{};
    GetClientRect(Handle(), &area);
    return area;
}

int TMemoView::TextWidth() const {
    // A window narrower than its margins still gives 1, so that row cutting and the page size of
    // the bar have a positive width.
    return std::max(1, static_cast<int>(ClientArea().right) - 2 * Margin);
}

int TMemoView::PageLines() const {
    MeasureFont();
    return std::max(1, (static_cast<int>(ClientArea().bottom) - 2 * Margin) / FRowHeight);
}

// An upper limit on the characters of a line that are laid out, so that a huge line costs no more
// than a screenful. With a text width of 600, a narrowest character of 3 and 26 rows, that is 201
// per row: 5226 characters when wrapping, 603 when not. Text past the limit is not shown.
int TMemoView::ShownLength() const {
    MeasureFont();
    const int perRow = TextWidth() / Narrowest() + 1;
    const int rows = static_cast<int>(ClientArea().bottom) / FRowHeight + 1;
    return perRow * (FWrap ? rows : ScreensWide);
}

void TMemoView::MeasureFont() const {
    // The font handle may be null, so FMeasuredOnce is what tells a measured null font from
    // nothing measured yet.
    if (FMeasuredOnce && FMeasured == FontHandle())
        return;
    FMeasuredOnce = true;
    FMeasured = FontHandle();
    const TMeasuring measuring(Handle(), FMeasured);
    TEXTMETRICW metrics{};
    GetTextMetricsW(measuring.Context(), &metrics);
    // Rows as far apart as in a plain-text editor: the font's leading included.
    FRowHeight = std::max(1, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
    FAverageWidth = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
    FNarrowest = 0;
    // Drops every layout, so a reference from LaidOut must not be held across a call that may find
    // a new font.
    FLaidOut.clear();
}

// Measured when first needed, as the Qt view does: a font may change several times before the
// view is first shown.
int TMemoView::Narrowest() const {
    if (FNarrowest == 0) {
        const TMeasuring measuring(Handle(), FontHandle());
        FNarrowest = NarrowestAdvance(measuring.Context());
    }
    return FNarrowest;
}

void TMemoView::CatchUpLater(TShow Show) {
    // AsItIs leaves an earlier request standing: a font change after an append still ends at the
    // last line. Otherwise the latest request wins.
    if (Show != TShow::AsItIs)
        FShow = Show;
    // The pending catch-up reads the lines and FShow when it runs, so it covers this change too.
    if (FCatchUpPosted)
        return;
    FCatchUpPosted = true;
    // The first catch-up counts as a full frame late and runs at once. Later, 5 ms after the last
    // one, the timer is set for the remaining 11 ms.
    const ULONGLONG since = FLastCatchUp == 0 ? FrameMs : GetTickCount64() - FLastCatchUp;
    if (since >= FrameMs)
        PostMessageW(Handle(), CatchUpNow, 0, 0);
    else
        SetTimer(Handle(), CatchUpTimer, static_cast<UINT>(FrameMs - since), nullptr);
}

void TMemoView::CatchUp() {
    // A window timer repeats until it is killed.
    KillTimer(Handle(), CatchUpTimer);
    FCatchUpPosted = false;
    FLastCatchUp = GetTickCount64();
    MeasureFont();
    // Ranges come before scrolling, because ScrollTo clamps to FTopMax and FLeftMax; with the old
    // ones a new last line would stay out of reach.
    UpdateScrollRanges();
    if (FShow == TShow::LastLine)
        ScrollTo(FTopMax, FLeft);
    if (FShow == TShow::FirstLine)
        ScrollTo(0, 0);
    FShow = TShow::AsItIs;
    Invalidate();
}

void TMemoView::UpdateScrollRanges() {
    const int top = TopOfLastPage();
    // KeepLaidOut spares the layouts from this line on, as the next call here needs their heights
    // again.
    FLastPageTop = Numbered(top);
    FTopMax = top;
    int widest = 0;
    if (!FWrap && FLines.Longest() >= 0) {
        // Only the longest line is measured, and only its part within ShownLength, so the sideways
        // range is bounded for very long lines.
        const std::wstring text = ShownText(FLines.Longest());
        const TMeasuring measuring(Handle(), FontHandle());
        widest = WidthOf(measuring.Context(), text.data(), text.size());
    }
    FLeftMax = std::max(0, widest - TextWidth());
    // A bar's position runs from 0 to nMax - nPage + 1: to FTopMax and FLeftMax.
    SCROLLINFO vertical = ScrollInfo(SIF_ALL | SIF_DISABLENOSCROLL);
    vertical.nPage = static_cast<UINT>(PageLines());
    // With FTopMax 80 and a page of 20, nMax is 99 and the last position is 99 - 20 + 1 = 80.
    vertical.nMax = FTopMax + PageLines() - 1;
    vertical.nPos = std::min(FTop, FTopMax);
    // SIF_DISABLENOSCROLL greys a bar that has nothing to scroll instead of removing it, so the
    // client area keeps its size.
    SCROLLINFO horizontal = ScrollInfo(SIF_ALL | SIF_DISABLENOSCROLL);
    horizontal.nPage = static_cast<UINT>(TextWidth());
    horizontal.nMax = FLeftMax + TextWidth() - 1;
    horizontal.nPos = std::min(FLeft, FLeftMax);
    if (FVerticalBar)
        SetScrollInfo(Handle(), SB_VERT, &vertical, TRUE);
    if (FHorizontalBar)
        SetScrollInfo(Handle(), SB_HORZ, &horizontal, TRUE);
    // Scrolls to the same place to clamp it, since the ranges may have shrunk below it.
    ScrollTo(FTop, FLeft);
}

// Takes any position and clamps it, so callers add and subtract steps without checking the ends.
// An unchanged position causes no repaint.
void TMemoView::ScrollTo(int Top, int Left) {
    const int top = std::clamp(Top, 0, FTopMax);
    const int left = std::clamp(Left, 0, FLeftMax);
    if (top == FTop && left == FLeft)
        return;
    FTop = top;
    FLeft = left;
    if (FVerticalBar)
        SetScrollPos(Handle(), SB_VERT, FTop, TRUE);
    if (FHorizontalBar)
        SetScrollPos(Handle(), SB_HORZ, FLeft, TRUE);
    Invalidate();
}

std::wstring TMemoView::ShownText(int Index) const {
    return ToWide(String(FLines.Line(Index).substr(0, static_cast<std::size_t>(ShownLength()))));
}

// Returns the layout of a line, making it on first use. The reference is good only while its entry
// stays in FLaidOut, which a new font, a new size, new lines or KeepLaidOut may end.
const TMemoView::TLaidOut& TMemoView::LaidOut(int Index) const {
    MeasureFont(); // a new font lets go of the layouts: before this one is made
    const auto [at, added] = FLaidOut.try_emplace(Numbered(Index));
    if (added) {
        TLaidOut& line = at->second;
        line.Text = ShownText(Index);
        // An empty line gets one row of length 0, so that it still takes up a row's height.
        if (!FWrap || line.Text.empty()) {
            line.Rows.push_back({0, line.Text.size()});
        } else {
            const TMeasuring measuring(Handle(), FontHandle());
            const std::wstring_view text = line.Text;
            for (std::size_t start = 0; start < text.size();) {
                const std::size_t length =
                    RowLength(measuring.Context(), text.substr(start), TextWidth());
                line.Rows.push_back({start, length});
                start += length;
            }
        }
    }
    return at->second;
}

int TMemoView::HeightOf(int Index) const {
    return static_cast<int>(LaidOut(Index).Rows.size()) * FRowHeight;
}

void TMemoView::KeepLaidOut(int First, int End) {
    const std::int64_t keepFrom = std::min(Numbered(First), FLastPageTop);
    FLaidOut.erase(FLaidOut.begin(), FLaidOut.lower_bound(keepFrom));
    if (Numbered(End) < FLastPageTop)
        FLaidOut.erase(FLaidOut.lower_bound(Numbered(End)), FLaidOut.lower_bound(FLastPageTop));
}

int TMemoView::TopOfLastPage() const {
    const int room = static_cast<int>(ClientArea().bottom) - 2 * Margin;
    int top = FLines.Count();
    for (int used = 0; top > 0; --top) {
        used += HeightOf(top - 1);
        if (used > room)
            break;
    }
    // A last line taller than the view is shown from its top.
    return std::min(top, std::max(0, FLines.Count() - 1));
}

// Gives the line at a height in the window: above the text the top line, below it the last one, so
// a drag outside the window still finds a line. Without lines the result is -1.
int TMemoView::LineAt(int Y) const {
    int line = FTop;
    for (int bottom = Margin; line < FLines.Count() - 1; ++line) {
        bottom += HeightOf(line);
        if (Y < bottom)
            break;
    }
    return std::min(line, FLines.Count() - 1);
}

void TMemoView::Paint() {
    PAINTSTRUCT paint{};
    HDC context = BeginPaint(Handle(), &paint);
    MeasureFont();
    const HGDIOBJ old = SelectObject(context, FontHandle() ? static_cast<HGDIOBJ>(FontHandle())
                                                           : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(context, TRANSPARENT);
    const int height = static_cast<int>(ClientArea().bottom);
    int top = Margin;
    int i = FTop;
    // Stops only at a line that would start below the view, so one that is partly visible is
    // painted too.
    for (; i < FLines.Count() && top < height; ++i) {
        const TLaidOut& line = LaidOut(i);
        PaintLine(context, line, top, Selected(i));
        top += static_cast<int>(line.Rows.size()) * FRowHeight;
    }
    // Here i is the first line not painted, which is the exclusive end KeepLaidOut expects.
    KeepLaidOut(FTop, i);
    SelectObject(context, old);
    EndPaint(Handle(), &paint);
}

void TMemoView::PaintLine(HDC Context, const TLaidOut& Line, int Top, bool Selected) const {
    const RECT area = ClientArea();
    const int height = static_cast<int>(Line.Rows.size()) * FRowHeight;
    if (Selected) {
        // The band spans the whole width, not just the text, and covers all rows of a wrapped
        // line.
        const RECT band{0, Top, area.right, Top + height};
        FillRect(Context, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    SetTextColor(Context, Selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColor());
    int y = Top;
    for (const TRow& row : Line.Rows) {
        // Scrolling sideways moves the start of the text to the left, past the edge; the clipping
        // cuts it there.
        ExtTextOutW(Context, Margin - FLeft, y, ETO_CLIPPED, &area, Line.Text.data() + row.Start,
                    static_cast<UINT>(row.Length), nullptr);
        y += FRowHeight;
    }
}

bool TMemoView::Selected(int Index) const {
    const std::int64_t line = Numbered(Index);
    // The caret may lie above the anchor after an upward drag, so the two are put in order first.
    return FAnchor >= 0 && line >= std::min(FAnchor, FCaret) && line <= std::max(FAnchor, FCaret);
}

void TMemoView::Select(std::int64_t Anchor, std::int64_t Caret) {
    FAnchor = Anchor;
    FCaret = Caret;
    Invalidate();
}

void TMemoView::SelectAll() {
    if (FLines.Count() > 0)
        Select(Numbered(0), Numbered(FLines.Count() - 1));
}

void TMemoView::CopySelection() {
    if (FAnchor < 0)
        return;
    // Selected lines that have gone since are left out.
    const std::int64_t first = std::max(std::min(FAnchor, FCaret), Numbered(0));
    const std::int64_t last = std::max(FAnchor, FCaret);
    // If all selected lines have gone, first lies past last and the clipboard is left alone.
    // Numbers become indexes by taking off the count of gone lines.
    if (first <= last)
        FClipboard.Copy(FLines, static_cast<int>(first - FLines.Gone()),
                        static_cast<int>(last - FLines.Gone()));
}

// Windows' own save box; its loop serves what other threads hand over while the operator
// chooses, as any modal loop does.
void TMemoView::SaveAs() {
    // Room for the longest path Windows takes; the leading null means that no file name is
    // proposed.
    std::wstring path(32768, L'\0');
    const std::wstring title = ToWide(DialogTitle(FSaveAsCaption));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetAncestor(Handle(), GA_ROOT);
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = title.c_str();
    // Without OFN_NOCHANGEDIR the box could leave the process in another current directory, and
    // relative paths used elsewhere would then lead astray.
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    // False when the operator cancels as well as when the box fails: nothing is saved.
    if (!GetSaveFileNameW(&dialog))
        return;
    // Cuts the buffer to the chosen path, or the string would carry all the nulls after it.
    path.resize(path.find(L'\0'));
    RunGuarded([&] { FSave(FromWide(path)); });
}

void TMemoView::RunCommand(TCommand Command) {
    switch (Command) {
    case cmCopy:
        CopySelection();
        break;
    case cmSelectAll:
        SelectAll();
        break;
    case cmSaveAs:
        if (FSave)
            SaveAs();
        break;
    }
}

// At the mouse, or for a key (at -1, -1) at the text's top left corner.
void TMemoView::ShowContextMenu(LPARAM At) {
    POINT at{GET_X_LPARAM(At), GET_Y_LPARAM(At)};
    if (at.x == -1 && at.y == -1) {
        at = {Margin, Margin};
        ClientToScreen(Handle(), &at);
    }
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | (FAnchor >= 0 ? 0 : MF_GRAYED), cmCopy, L"Copy\tCtrl+C");
    AppendMenuW(menu, MF_STRING | (FLines.Count() > 0 ? 0 : MF_GRAYED), cmSelectAll,
                L"Select All\tCtrl+A");
    if (!FSaveAsCaption.empty()) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, cmSaveAs, ToWide(FSaveAsCaption).c_str());
    }
    // TPM_RETURNCMD hands the choice back here instead of sending WM_COMMAND. The result is 0 when
    // the menu is dismissed, so no command may have the number 0.
    const auto chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, Handle(), nullptr));
    DestroyMenu(menu);
    if (chosen != 0)
        RunCommand(static_cast<TCommand>(chosen));
}

// Tells whether the key was the view's. A scrolling key counts as taken even at the end of the
// range; for other keys the caller reports the message as unhandled.
bool TMemoView::KeyDown(WPARAM Key) {
    const bool control = KeyHeld(VK_CONTROL);
    if (control && Key == 'A')
        SelectAll();
    else if (control && (Key == 'C' || Key == VK_INSERT))
        CopySelection();
    else if (Key == VK_UP || Key == VK_DOWN)
        ScrollTo(FTop + (Key == VK_UP ? -1 : 1), FLeft);
    else if (Key == VK_PRIOR || Key == VK_NEXT)
        ScrollTo(FTop + (Key == VK_PRIOR ? -PageLines() : PageLines()), FLeft);
    else if (Key == VK_LEFT || Key == VK_RIGHT)
        ScrollTo(FTop, FLeft + (Key == VK_LEFT ? -FAverageWidth : FAverageWidth));
    else
        return false;
    return true;
}

void TMemoView::Wheel(int Delta) {
    // Stays at 3 lines if the system setting cannot be read.
    UINT perNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    FWheel += Delta;
    // Fine wheels send parts of a notch, which add up in FWheel: three deltas of 40 make one notch
    // of 120. A delta of -180 gives -1 notch and leaves -60 for the next message. A positive delta
    // is a turn away from the operator, hence the minus below.
    const int notches = FWheel / WHEEL_DELTA;
    FWheel -= notches * WHEEL_DELTA;
    const int lines = perNotch == WHEEL_PAGESCROLL ? PageLines() : static_cast<int>(perNotch);
    ScrollTo(FTop - notches * lines, FLeft);
}

void TMemoView::ScrollByBar(int Bar, int Request) {
    const bool vertical = Bar == SB_VERT;
    const int now = vertical ? FTop : FLeft;
    const int line = vertical ? 1 : FAverageWidth;
    const int page = vertical ? PageLines() : TextWidth();
    int to = now;
    switch (Request) {
    case SB_LINEUP:
        to = now - line;
        break;
    case SB_LINEDOWN:
        to = now + line;
        break;
    case SB_PAGEUP:
        to = now - page;
        break;
    case SB_PAGEDOWN:
        to = now + page;
        break;
    case SB_TOP:
        to = 0;
        break;
    case SB_BOTTOM:
        // ScrollTo clamps this to the end of the range.
        to = INT_MAX;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The message itself carries only 16 bits of the thumb's position, so the full one is
        // asked for; beyond 65535 lines the thumb would otherwise jump.
        SCROLLINFO info = ScrollInfo(SIF_TRACKPOS);
        GetScrollInfo(Handle(), Bar, &info);
        to = info.nTrackPos;
        break;
    }
    default:
        return;
    }
    ScrollTo(vertical ? to : FTop, vertical ? FLeft : to);
}

std::optional<LRESULT> TMemoView::HandleMessage(UINT Message, WPARAM W, LPARAM L) {
    switch (Message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SIZE: {
        // Read before the ranges change: a view that was at the end stays there at the new size,
        // even when rewrapping moves the top of the last page.
        const bool atLastLine = FTop == FTopMax;
        // Where rows are cut, and how much of a line is laid out, depends on the window's size.
        FLaidOut.clear();
        UpdateScrollRanges();
        if (atLastLine)
            ScrollTo(FTopMax, FLeft);
        Invalidate();
        return 0;
    }
    case WM_SETFONT:
        // The font is the window's once SetFont returns; it is measured at the catch-up.
        CatchUpLater(TShow::AsItIs);
        return 0;
    case WM_TIMER:
        if (W != CatchUpTimer)
            return std::nullopt;
        CatchUp();
        return 0;
    case CatchUpNow:
        if (FCatchUpPosted)
            CatchUp();
        return 0;
    case WM_GETDLGCODE:
        // Arrows and characters are the view's; Tab moves the focus on.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (KeyDown(W))
            return 0;
        return std::nullopt;
    case WM_MOUSEWHEEL:
        Wheel(GET_WHEEL_DELTA_WPARAM(W));
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        ScrollByBar(Message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(W));
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(Handle());
        const int line = LineAt(GET_Y_LPARAM(L));
        if (line < 0)
            return 0;
        // With Shift the anchor stays and only the caret moves; without a selection to extend, a
        // new one starts at this line.
        const bool extend = (W & MK_SHIFT) && FAnchor >= 0;
        Select(extend ? FAnchor : Numbered(line), Numbered(line));
        // Keeps mouse moves coming while the drag is outside the window; they end with the release
        // of the button.
        SetCapture(Handle());
        return 0;
    }
    case WM_MOUSEMOVE:
        // Lines may be replaced during a drag; Install then sets the anchor to -1 and further
        // moves select nothing.
        if ((W & MK_LBUTTON) && GetCapture() == Handle() && FAnchor >= 0 && FLines.Count() > 0)
            Select(FAnchor, Numbered(LineAt(GET_Y_LPARAM(L))));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == Handle())
            ReleaseCapture();
        return 0;
    case WM_CONTEXTMENU:
        ShowContextMenu(L);
        return 0;
    default:
        return TWinWindow::HandleMessage(Message, W, L);
    }
}
