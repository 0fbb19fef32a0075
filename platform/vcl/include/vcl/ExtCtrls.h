// Further controls: the radio group.
#pragma once

#include "vcl/StdCtrls.h"

#include <memory>

class QButtonGroup;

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

    void AppendTabWidgets(std::vector<QWidget*>& Widgets) const override;

protected:
    void CaptionChanged() override;
    void BoundsChanged() override;
    void FontChanged() override;

private:
    class TRadioItems;

    void UpdateButtons();
    void ArrangeButtons();

    QButtonGroup* FGroup;
    std::unique_ptr<TRadioItems> FItems;
    int FColumns = 1;
};

template <> const TMetaClass& MetaClassOf<TRadioGroup>();
