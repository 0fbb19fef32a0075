// Further components: the radio group and the timer.
#pragma once

#include "vcl/StdCtrls.h"

#include <memory>

#include "vcl/NativeTypes.h"

// A group box of radio buttons, one per line of Items, laid out in Columns columns; ItemIndex is
// the selected button (-1 for none). Its buttons take one tab stop, the selected one.
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* AOwner);
    ~TRadioGroup() override;

    TStrings* Items() const;
    int ItemIndex() const;
    // Raises EStringListError "List index out of bounds (%d)" for an index below -1 or past the
    // last item.
    void SetItemIndex(int Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);

    void AppendTabWidgets(std::vector<TNativeWidget*>& Widgets) const override;

protected:
    void CaptionChanged() override;
    void BoundsChanged() override;
    void FontChanged() override;

private:
    class TRadioItems;

    void UpdateButtons();
    void ArrangeButtons();

    TNativeButtonGroup* FGroup;
    std::unique_ptr<TRadioItems> FItems;
    int FColumns = 1;
};

template <> const TMetaClass& MetaClassOf<TRadioGroup>();

// Calls OnTimer every Interval milliseconds on the window's thread while it is enabled, its
// interval is above 0 and it has a handler. Setting the interval, the enabling or the handler
// starts the count anew. An exception that leaves OnTimer is shown the platform's way. Made and
// used on the window's thread.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent Value);

private:
    void UpdateTimer();
    void Fire();

    std::unique_ptr<TNativeTimer> FTimer;
    unsigned FInterval = 1000;
    bool FEnabled = true;
    TNotifyEvent FOnTimer;
};
