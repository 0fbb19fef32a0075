// Controls of the platform: the base control, windowed containers and windowless graphic controls.
//
// Every control is shown through one widget of the backend (a Qt widget, a Win32 window) that the
// control owns; the header only names its type. A control's widget becomes a child of its parent's
// container widget, and controls stack in the order in which they were given their parent (later
// ones above earlier ones).
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/TypInfo.h"
#include "vcl/Types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "vcl/NativeTypes.h"
class TWinControl;
class TCanvas;

enum TControlStyleFlag : unsigned {
    csOpaque = 1u << 0,
    csReplicatable = 1u << 1,
    csAcceptsControls = 1u << 2,
};
using TControlStyle = unsigned;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // Every change of bounds goes through here; the control repaints when its bounds change.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

    String Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    // What a screen reader calls the control; empty, it goes by the control's caption.
    String AccessibleName() const { return FAccessibleName; }
    void SetAccessibleName(const String& Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    TFont* Font() const { return FFont.get(); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }

    // Schedules a repaint of the control's area.
    void Invalidate();
    // Repaints the control's area now.
    void Repaint();

    // The widget that shows this control (the platform side; not for the system's code).
    TNativeWidget* Widget() const { return FWidget; }

    TNotifyEvent OnClick;
    // Runs after the control's state changed, by the operator or by code: a check box's check, a
    // radio group's selection.
    TNotifyEvent OnChange;

protected:
    // A subclass creates its widget in its constructor and hands it over here.
    void SetWidget(TNativeWidget* Widget);
    // The leading part of the caption that can show at the control's width in its font: the whole
    // caption unless it is far wider than the control. A widget shows this in place of the caption,
    // so that Qt lays out no more of a long caption than shows.
    String ShownCaption() const { return FCaption.substr(0, FShownCaptionLength); }
    // Hooks through which a subclass shows a change on its widget. CaptionChanged runs when the
    // caption changes, and when a change of width or font shows more or less of a long one.
    virtual void CaptionChanged() {}
    virtual void ColorChanged();
    virtual void FontChanged();
    virtual void EnabledChanged();
    virtual void BoundsChanged();
    virtual void VisibleChanged();
    // Runs OnClick, showing an exception that leaves it the platform's way.
    void Click();
    // Runs OnChange, the same way.
    void Change();
    // Parent colour and font reach the children that take them.
    void ParentColorChanged();
    void ParentFontChanged();

private:
    friend class TWinControl;
    friend class TWidgetSync;

    // Changes kept for the widget while a hand-off is handled (see TWidgetSync).
    enum TKeptChange : unsigned { KeptEnabled = 1u << 0, KeptRepaint = 1u << 1 };
    void KeepChange(TKeptChange Change);
    void ShowKeptChanges();
    // Works ShownCaption out anew for the widget's width and font; true when it changed.
    bool UpdateShownCaption();

    TWinControl* FParent = nullptr;
    TNativeWidget* FWidget = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    String FCaption;
    String FAccessibleName;
    std::size_t FShownCaptionLength = 0;
    bool FEnabled = true;
    bool FVisible = true;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    TControlStyle FControlStyle = 0;
    unsigned FKeptChanges = 0;
};

// A windowed control: it can take the keyboard focus, in the order of TabOrder among its
// siblings, and it can hold other controls (when its style has csAcceptsControls). Destroying it
// destroys the controls it holds.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(Index); }
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int Value);
    // The widget into which child controls are placed (the control's own widget unless a subclass
    // has an inner area, as a form's client area).
    virtual TNativeWidget* ContainerWidget() const { return Widget(); }
    // Children in tab order (windowed children only, by TabOrder, ties in creation order).
    std::vector<TWinControl*> TabList() const;
    // The widgets that take the focus within this control, in tab order: its own widget, then
    // those of its children.
    virtual void AppendTabWidgets(std::vector<TNativeWidget*>& Widgets) const;

protected:
    // Runs when the tab order inside this control changes; a form rebuilds its focus chain.
    virtual void TabOrderChanged();

private:
    friend class TControl;
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);

    std::vector<TControl*> FControls;
    int FTabOrder = -1;
};

// A number that a control shows, and the largest it can show (the smallest is 0).
struct TShownNumber {
    std::int64_t Value = 0;
    std::int64_t Maximum = 0;
};

// A windowless control that paints itself through its Canvas in Paint.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;

    TCanvas* Canvas() const { return FCanvas.get(); }
    // The number the control shows, which a screen reader reads as its value; nothing for a
    // control that shows no number.
    virtual std::optional<TShownNumber> ShownNumber() const { return std::nullopt; }

protected:
    virtual void Paint() {}
    // Tells a screen reader, when one is there, that ShownNumber has changed.
    void ShownNumberChanged();

private:
    friend class TPaintWidget;
    std::unique_ptr<TCanvas> FCanvas;
};

template <> const TMetaClass& MetaClassOf<TControl>();
template <> const TMetaClass& MetaClassOf<TWinControl>();
template <> const TMetaClass& MetaClassOf<TGraphicControl>();
