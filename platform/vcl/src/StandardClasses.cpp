// The stored properties of the platform's own classes.
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Reader.h"
#include "vcl/StdCtrls.h"

namespace {

// The cast is unchecked. A writer relies on being called for instances of the class whose table
// lists it, or of a class derived from that one.
template <class T> T& As(TComponent& Instance) {
    return static_cast<T&>(Instance);
}

// A writer of the control's font that reads the value with Read and hands it to Set.
template <auto Set, auto Read>
void WriteFont(TComponent& Instance, const TStoredValue& Value, TReader&) {
    (As<TControl>(Instance).Font()->*Set)(Read(Value));
}

// Works on TControl so that one writer serves the captioned classes, yet stands in their tables
// rather than in TControl's: a memo, for one, has no stored Caption.
void WriteCaption(TComponent& Instance, const TStoredValue& Value, TReader&) {
    As<TControl>(Instance).SetCaption(ReadString(Value));
}

// The stored value is a method's name; the reader looks it up and binds it to the root. Assigning
// it here does not run it.
void WriteOnClick(TComponent& Instance, const TStoredValue& Value, TReader& Reader) {
    As<TControl>(Instance).OnClick = Reader.Method<TNotifyEvent>(Value);
}

void WriteStrings(TStrings& Strings, const TStoredValue& Value) {
    // The value is read in full before the list is cleared, so one that cannot be read leaves the
    // old lines standing. Clearing first makes the stored lines replace the present ones instead
    // of following them.
    const std::vector<String> lines = ReadStrings(Value);
    Strings.Clear();
    for (const String& line : lines)
        Strings.Add(line);
}

int ReadCharset(const TStoredValue& Value) {
    return ReadEnum<int>(Value,
                         {{"ANSI_CHARSET", ANSI_CHARSET}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}});
}

unsigned ReadFontStyle(const TStoredValue& Value) {
    // The names come without values, so their order is what ties them to the style's flags: a new
    // name must not be put in between.
    return ReadSet(Value, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
}

TCheckBoxState ReadCheckBoxState(const TStoredValue& Value) {
    return ReadEnum<TCheckBoxState>(
        Value, {{"cbUnchecked", cbUnchecked}, {"cbChecked", cbChecked}, {"cbGrayed", cbGrayed}});
}

TScrollStyle ReadScrollStyle(const TStoredValue& Value) {
    return ReadEnum<TScrollStyle>(Value, {{"ssNone", ssNone},
                                          {"ssHorizontal", ssHorizontal},
                                          {"ssVertical", ssVertical},
                                          {"ssBoth", ssBoth}});
}

} // namespace

// The table is a local static, built at the first call and kept at one address. Derived classes
// can therefore point to it as their parent whatever the order in which the sources are
// initialized. The two null pointers say that it has no parent and no create function. Dotted
// names such as "Font.Name" are plain keys, matched whole, not paths that are followed.
template <> const TMetaClass& MetaClassOf<TControl>() {
    static const TMetaClass meta(
        "TControl", nullptr, nullptr,
        {
            {"Left", WriteWith<&TControl::SetLeft, ReadInteger>},
            {"Top", WriteWith<&TControl::SetTop, ReadInteger>},
            {"Width", WriteWith<&TControl::SetWidth, ReadInteger>},
            {"Height", WriteWith<&TControl::SetHeight, ReadInteger>},
            {"AccessibleName", WriteWith<&TControl::SetAccessibleName, ReadString>},
            {"Enabled", WriteWith<&TControl::SetEnabled, ReadBoolean>},
            {"Visible", WriteWith<&TControl::SetVisible, ReadBoolean>},
            {"Color", WriteWith<&TControl::SetColor, ReadColor>},
            {"ParentColor", WriteWith<&TControl::SetParentColor, ReadBoolean>},
            {"ParentFont", WriteWith<&TControl::SetParentFont, ReadBoolean>},
            {"Font.Name", WriteFont<&TFont::SetName, ReadString>},
            {"Font.Height", WriteFont<&TFont::SetHeight, ReadInteger>},
            {"Font.Charset", WriteFont<&TFont::SetCharset, ReadCharset>},
            {"Font.Color", WriteFont<&TFont::SetColor, ReadColor>},
            {"Font.Style", WriteFont<&TFont::SetStyle, ReadFontStyle>},
        });
    return meta;
}

template <> const TMetaClass& MetaClassOf<TWinControl>() {
    // Asking for the parent's table here builds it first. TabOrder sits at this level, so it is a
    // stored property of windowed controls alone.
    static const TMetaClass meta("TWinControl", &MetaClassOf<TControl>(), nullptr,
                                 {{"TabOrder", WriteWith<&TWinControl::SetTabOrder, ReadInteger>}});
    return meta;
}

// Adds no property of its own; it gives labels a parent table that leads to TControl's without
// passing TWinControl's.
template <> const TMetaClass& MetaClassOf<TGraphicControl>() {
    static const TMetaClass meta("TGraphicControl", &MetaClassOf<TControl>(), nullptr, {});
    return meta;
}

template <> const TMetaClass& MetaClassOf<TGroupBox>() {
    static const TMetaClass meta("TGroupBox", &MetaClassOf<TWinControl>(), CreateControl<TGroupBox>,
                                 {{"Caption", WriteCaption}});
    return meta;
}

template <> const TMetaClass& MetaClassOf<TCheckBox>() {
    // Checked and State are written in the order the layout stores them, so when both are there
    // the later one has the last word.
    static const TMetaClass meta("TCheckBox", &MetaClassOf<TWinControl>(), CreateControl<TCheckBox>,
                                 {
                                     {"Caption", WriteCaption},
                                     {"Checked", WriteWith<&TCheckBox::SetChecked, ReadBoolean>},
                                     {"State", WriteWith<&TCheckBox::SetState, ReadCheckBoxState>},
                                 });
    return meta;
}

// The lines have no setter to name in the table, so a small function fetches the memo's list and
// refills it.
template <> const TMetaClass& MetaClassOf<TMemo>() {
    static const TMetaClass meta(
        "TMemo", &MetaClassOf<TWinControl>(), CreateControl<TMemo>,
        {
            {"ScrollBars", WriteWith<&TMemo::SetScrollBars, ReadScrollStyle>},
            {"Lines.Strings", [](TComponent& Instance, const TStoredValue& Value,
                                 TReader&) { WriteStrings(*As<TMemo>(Instance).Lines(), Value); }},
        });
    return meta;
}

template <> const TMetaClass& MetaClassOf<TLabel>() {
    // Hangs under TGraphicControl, so a TabOrder stored for a label is refused as a property that
    // does not exist.
    static const TMetaClass meta("TLabel", &MetaClassOf<TGraphicControl>(), CreateControl<TLabel>,
                                 {
                                     {"Caption", WriteCaption},
                                     {"AutoSize", WriteWith<&TLabel::SetAutoSize, ReadBoolean>},
                                 });
    return meta;
}

template <> const TMetaClass& MetaClassOf<TButton>() {
    // OnClick is a member of TControl, but among these tables just this one lists it, so a layout
    // can set it on buttons and not, say, on a label.
    static const TMetaClass meta("TButton", &MetaClassOf<TWinControl>(), CreateControl<TButton>,
                                 {{"Caption", WriteCaption}, {"OnClick", WriteOnClick}});
    return meta;
}

template <> const TMetaClass& MetaClassOf<TBitBtn>() {
    // The empty list is enough, since Caption and OnClick come from TButton's table. The entry is
    // needed for its own create function, which makes a TBitBtn and not a plain button.
    static const TMetaClass meta("TBitBtn", &MetaClassOf<TButton>(), CreateControl<TBitBtn>, {});
    return meta;
}

template <> const TMetaClass& MetaClassOf<TRadioGroup>() {
    // Columns goes through the setter, which raises values below 1: a stored 0 gives one column,
    // and the cell arithmetic never divides by zero columns.
    static const TMetaClass meta(
        "TRadioGroup", &MetaClassOf<TWinControl>(), CreateControl<TRadioGroup>,
        {
            {"Caption", WriteCaption},
            {"Columns", WriteWith<&TRadioGroup::SetColumns, ReadInteger>},
            {"ItemIndex", WriteWith<&TRadioGroup::SetItemIndex, ReadInteger>},
            {"Items.Strings",
             [](TComponent& Instance, const TStoredValue& Value, TReader&) {
                 // Goes through the list's Clear and Add, each of which rebuilds the buttons:
                 // three stored items cost four rebuilds.
                 WriteStrings(*As<TRadioGroup>(Instance).Items(), Value);
             }},
        });
    return meta;
}

// A form is placed, sized and coloured as stored. The layout is drawn in pixels at 96 dpi for
// text of TextHeight pixels; the controls are placed as stored and never rescaled.
template <> const TMetaClass& MetaClassOf<TForm>() {
    // Has no create function: a form is the root that the reader is handed, not a child that it
    // makes.
    static const TMetaClass meta(
        "TForm", &MetaClassOf<TWinControl>(), nullptr,
        {
            {"Caption", WriteCaption},
            {"PixelsPerInch",
             [](TComponent&, const TStoredValue& Value, TReader&) {
                 // Another density is refused rather than scaled: a stored 120 raises, and the
                 // reader adds the property and its line to the message.
                 if (ReadInteger(Value) != 96)
                     throw EReadError("Only layouts drawn at 96 pixels per inch can be shown");
             }},
            {"TextHeight",
             [](TComponent&, const TStoredValue& Value, TReader&) { ReadInteger(Value); }},
            // OnCreate runs once the form is built, in either creation order.
            {"OldCreateOrder",
             [](TComponent&, const TStoredValue& Value, TReader&) { ReadBoolean(Value); }},
            {"OnCreate",
             [](TComponent& Instance, const TStoredValue& Value, TReader& Reader) {
                 // Just stores the handler; the layout's children are not built yet when the
                 // form's properties are read.
                 As<TForm>(Instance).OnCreate = Reader.Method<TNotifyEvent>(Value);
             }},
            {"OnClose",
             [](TComponent& Instance, const TStoredValue& Value, TReader& Reader) {
                 As<TForm>(Instance).OnClose = Reader.Method<TCloseEvent>(Value);
             }},
        });
    return meta;
}
