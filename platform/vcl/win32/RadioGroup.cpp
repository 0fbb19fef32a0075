// The radio group on Windows: a group window with a radio button per item (TWinButtonGroup).
#include "ButtonGroup.h"
#include "FontMeasure.h"
#include "RadioCells.h"
#include "RadioItems.h"

namespace {

TGroupWindow& GroupWindow(const TRadioGroup& Group) {
    return *static_cast<TGroupWindow*>(Group.Widget());
}

} // namespace

TRadioGroup::TRadioGroup(TComponent* AOwner)
    : TWinControl(AOwner), FGroup(new TWinButtonGroup),
      FItems(std::make_unique<TRadioItems>(*this)) {
    SetWidget(new TGroupWindow);
    FGroup->OnClicked = [this] { Change(); };
}

TRadioGroup::~TRadioGroup() {
    delete FGroup;
}

int TRadioGroup::ItemIndex() const {
    return FGroup->Checked();
}

void TRadioGroup::SetItemIndex(int Value) {
    FItems->CheckItemIndex(Value);
    const int was = ItemIndex();
    FGroup->Check(Value);
    if (ItemIndex() != was)
        Change();
}

void TRadioGroup::AppendTabWidgets(std::vector<TWinWindow*>& Widgets) const {
    Widgets.push_back(Widget());
    for (int i = 0; i < FGroup->Count(); ++i)
        Widgets.push_back(&FGroup->Button(i));
}

void TRadioGroup::CaptionChanged() {
    GroupWindow(*this).SetCaption(ShownCaption());
}

// One button per item; the selection stays on its index while that index still exists.
void TRadioGroup::UpdateButtons() {
    const int selected = ItemIndex();
    std::vector<String> captions;
    for (int i = 0; i < FItems->Count(); ++i)
        captions.push_back(FItems->Strings(i));
    FGroup->Rebuild(GroupWindow(*this), captions);
    if (selected >= 0 && selected < FItems->Count())
        FGroup->Check(selected);
    ArrangeButtons();
    TabOrderChanged();
}

void TRadioGroup::ArrangeButtons() {
    // Until the widget is made (the constructor's first bounds), there are no buttons either.
    if (!Widget())
        return;
    const int count = FGroup->Count();
    const int captionHeight = TFontMeasure(Widget()->FontHandle()).LineHeight();
    for (int i = 0; i < count; ++i) {
        const TRect cell = RadioButtonCell(i, count, FColumns, Width(), Height(), captionHeight);
        FGroup->Button(i).SetGeometry(cell.Left, cell.Top, cell.Width(), cell.Height());
    }
}
