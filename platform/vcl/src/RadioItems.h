// A radio group's items, which rebuild the group's buttons whenever they change.
#pragma once

#include "vcl/ExtCtrls.h"

// Each override changes the list first and then calls the group, so UpdateButtons finds the new
// items in place.
class TRadioGroup::TRadioItems : public TStringList {
public:
    explicit TRadioItems(TRadioGroup& Group) : FGroup(Group) {}

    void Add(const String& S) override {
        TStringList::Add(S);
        FGroup.UpdateButtons();
    }

    void Clear() override {
        TStringList::Clear();
        FGroup.UpdateButtons();
    }

    // -1 passes even when the list is empty; with 3 items, -1 to 2 pass and 3 raises.
    void CheckItemIndex(int Index) const {
        if (Index < -1 || Index >= Count())
            RaiseIndexError(Index);
    }

protected:
    void Assign(std::vector<String> Lines) override {
        TStringList::Assign(std::move(Lines));
        FGroup.UpdateButtons();
    }

private:
    TRadioGroup& FGroup;
};
