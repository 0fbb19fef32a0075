#include "vcl/ExtCtrls.h"
#include "vcl/QtBridge.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>

// The items, which rebuild the group's buttons whenever they change.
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

TRadioGroup::TRadioGroup(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TRadioItems>(*this)) {
    auto* box = new QGroupBox;
    FGroup = new QButtonGroup(box);
    SetWidget(box);
}

TRadioGroup::~TRadioGroup() = default;

TStrings* TRadioGroup::Items() const {
    return FItems.get();
}

int TRadioGroup::ItemIndex() const {
    return FGroup->checkedId();
}

void TRadioGroup::SetItemIndex(int Value) {
    FItems->CheckItemIndex(Value);
    if (Value >= 0) {
        FGroup->button(Value)->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = FGroup->checkedButton()) {
        FGroup->setExclusive(false);
        checked->setChecked(false);
        FGroup->setExclusive(true);
    }
}

void TRadioGroup::SetColumns(int Value) {
    FColumns = Value < 1 ? 1 : Value;
    ArrangeButtons();
}

void TRadioGroup::AppendTabWidgets(std::vector<QWidget*>& Widgets) const {
    Widgets.push_back(Widget());
    for (QAbstractButton* button : FGroup->buttons())
        Widgets.push_back(button);
}

void TRadioGroup::CaptionChanged() {
    static_cast<QGroupBox*>(Widget())->setTitle(ToQString(ShownCaption()));
}

void TRadioGroup::BoundsChanged() {
    TWinControl::BoundsChanged();
    ArrangeButtons();
}

void TRadioGroup::FontChanged() {
    TWinControl::FontChanged();
    ArrangeButtons();
}

// One button per item; the selection stays on its index while that index still exists.
void TRadioGroup::UpdateButtons() {
    const int selected = ItemIndex();
    for (QAbstractButton* button : FGroup->buttons()) {
        FGroup->removeButton(button);
        delete button;
    }
    for (int i = 0; i < FItems->Count(); ++i) {
        auto* button = new QRadioButton(ToQString(FItems->Strings(i)), Widget());
        FGroup->addButton(button, i);
        button->show();
    }
    if (selected >= 0 && selected < FItems->Count())
        FGroup->button(selected)->setChecked(true);
    ArrangeButtons();
    TabOrderChanged();
}

// The buttons share the area below the caption line in equal cells, filled column by column:
// 8 pixels in from the left and 2 from the right, 5 free below the cells.
void TRadioGroup::ArrangeButtons() {
    const QList<QAbstractButton*> buttons = FGroup->buttons();
    if (buttons.isEmpty())
        return;
    const int count = static_cast<int>(buttons.size());
    const int rows = (count + FColumns - 1) / FColumns;
    const int captionHeight = QFontMetrics(ToQFont(*Font())).height();
    const int freeHeight = std::max(0, Height() - captionHeight - 5);
    const int cellWidth = (Width() - 10) / FColumns;
    const int cellHeight = freeHeight / rows;
    const int top = captionHeight + 1 + (freeHeight % rows) / 2;
    for (int i = 0; i < count; ++i)
        FGroup->button(i)->setGeometry(8 + (i / rows) * cellWidth, top + (i % rows) * cellHeight,
                                       cellWidth, cellHeight);
}
