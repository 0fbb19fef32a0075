// The radio group on Qt: a QGroupBox with a QRadioButton per item in an exclusive QButtonGroup.
#include "RadioCells.h"
#include "RadioItems.h"
#include "vcl/QtBridge.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QRadioButton>

TRadioGroup::TRadioGroup(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TRadioItems>(*this)) {
    auto* box = new QGroupBox;
    FGroup = new QButtonGroup(box);
    SetWidget(box);
    // A new selection unchecks the old one first or last: the last change tells the whole.
    QObject::connect(FGroup, &QButtonGroup::idToggled, [this] { Change(); });
}

// Defined here, where TRadioItems is a complete type, as destroying FItems needs.
TRadioGroup::~TRadioGroup() = default;

// The buttons' ids are the item indexes; checkedId gives -1 when none is checked.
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
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for a moment.
        FGroup->setExclusive(false);
        checked->setChecked(false);
        FGroup->setExclusive(true);
    }
}

void TRadioGroup::AppendTabWidgets(std::vector<QWidget*>& Widgets) const {
    Widgets.push_back(Widget());
    for (QAbstractButton* button : FGroup->buttons())
        Widgets.push_back(button);
}

void TRadioGroup::CaptionChanged() {
    static_cast<QGroupBox*>(Widget())->setTitle(ToQString(ShownCaption()));
}

// One button per item; the selection stays on its index while that index still exists.
void TRadioGroup::UpdateButtons() {
    // Read before the buttons go, as the group forgets its checked button with them. With item 2
    // selected, a list cut to two items ends up with no selection.
    const int selected = ItemIndex();
    for (QAbstractButton* button : FGroup->buttons()) {
        FGroup->removeButton(button);
        delete button;
    }
    for (int i = 0; i < FItems->Count(); ++i) {
        auto* button = new QRadioButton(ToQString(FItems->Strings(i)), Widget());
        FGroup->addButton(button, i);
        // A child made after its parent is already visible stays hidden until shown.
        button->show();
    }
    if (selected >= 0 && selected < FItems->Count())
        FGroup->button(selected)->setChecked(true);
    ArrangeButtons();
    // The tab order still names the deleted buttons.
    TabOrderChanged();
}

void TRadioGroup::ArrangeButtons() {
    const int count = static_cast<int>(FGroup->buttons().size());
    const int captionHeight = QFontMetrics(ToQFont(*Font())).height();
    for (int i = 0; i < count; ++i) {
        const TRect cell = RadioButtonCell(i, count, FColumns, Width(), Height(), captionHeight);
        FGroup->button(i)->setGeometry(cell.Left, cell.Top, cell.Width(), cell.Height());
    }
}
