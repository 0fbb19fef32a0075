/*
 * Looks up classes, properties, fields and methods by name, and converts stored values to the
 * types that properties take. A failed lookup returns null and leaves the decision to the caller,
 * whereas a value of the wrong kind, range or name raises EReadError. The Read functions check the
 * kind through OfKind, directly or by way of another Read function, before they use the member
 * that goes with it; ReadColor is the one that accepts two kinds.
 */
#include "vcl/TypInfo.h"

#include <limits>

namespace {

using TKind = TStoredValue::TKind;

[[noreturn]] void InvalidValue() {
    throw EReadError("Invalid property value");
}

// Hands back the very object it was given, so callers can loop over its Items without a copy; the
// reference is good only as long as Value lives.
const TStoredValue& OfKind(const TStoredValue& Value, TKind Kind) {
    if (Value.Kind != Kind)
        InvalidValue();
    return Value;
}

struct TColorName {
    const char* Name;
    TColor Color;
};

constexpr TColorName ColorNames[] = {
    {"clBlack", clBlack},
    {"clGreen", clGreen},
    {"clRed", clRed},
    {"clWhite", clWhite},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clBtnHighlight", clBtnHighlight},
    {"clWindowText", clWindowText},
    {"clWindow", clWindow},
};

} // namespace

TMetaClass::TMetaClass(String ClassName, const TMetaClass* Parent, TFactory Factory,
                       std::map<String, TPropertyWriter> Properties)
    : FClassName(std::move(ClassName)), FParent(Parent), FFactory(Factory),
      FProperties(std::move(Properties)) {}

TControl* TMetaClass::Create(TComponent* Owner) const {
    if (!FFactory)
        throw EReadError("Cannot create an instance of " + FClassName);
    return FFactory(Owner);
}

// The search goes from this class up through its parents, so a writer listed in a derived class
// hides a parent's writer for the same Path.
TPropertyWriter TMetaClass::FindProperty(const String& Path) const {
    for (const TMetaClass* meta = this; meta; meta = meta->FParent)
        if (auto found = meta->FProperties.find(Path); found != meta->FProperties.end())
            return found->second;
    return nullptr;
}

const TPublishedInfo::TField* TPublishedInfo::FindField(const String& Name) const {
    for (const TField& field : FFields)
        if (field.Name == Name)
            return &field;
    return nullptr;
}

const TPublishedInfo::TMethod* TPublishedInfo::FindMethod(const String& Name) const {
    for (const TMethod& method : FMethods)
        if (method.Name == Name)
            return &method;
    return nullptr;
}

// Classes are known here only through the fields: a class that no field is declared with gives
// null, even if it exists elsewhere.
const TMetaClass* TPublishedInfo::FindFieldClass(const String& ClassName) const {
    for (const TField& field : FFields)
        if (field.Class->ClassName() == ClassName)
            return field.Class;
    return nullptr;
}

int ReadInteger(const TStoredValue& Value) {
    const std::int64_t number = OfKind(Value, TKind::Integer).Integer;
    // Checked while still 64 bits wide: with a 32-bit int, 2147483648 raises here instead of
    // turning negative in the cast.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        InvalidValue();
    return static_cast<int>(number);
}

bool ReadBoolean(const TStoredValue& Value) {
    const String& name = OfKind(Value, TKind::Identifier).Text;
    if (name != "True" && name != "False")
        InvalidValue();
    return name == "True";
}

String ReadString(const TStoredValue& Value) {
    return OfKind(Value, TKind::String).Text;
}

String ReadIdentifier(const TStoredValue& Value) {
    return OfKind(Value, TKind::Identifier).Text;
}

TColor ReadColor(const TStoredValue& Value) {
    // A number keeps its low 32 bits, so -2147483633 becomes 0x8000000F.
    if (Value.Kind == TKind::Integer)
        return static_cast<TColor>(static_cast<std::uint32_t>(Value.Integer));
    const String name = ReadIdentifier(Value);
    for (const TColorName& color : ColorNames)
        if (name == color.Name)
            return color.Color;
    throw EReadError("Invalid property value " + name);
}

std::vector<String> ReadStrings(const TStoredValue& Value) {
    std::vector<String> strings;
    for (const TStoredValue& item : OfKind(Value, TKind::List).Items)
        strings.push_back(ReadString(item));
    return strings;
}

std::vector<std::uint8_t> ReadBinary(const TStoredValue& Value) {
    return OfKind(Value, TKind::Binary).Bytes;
}

// An element's bit is its position in Names, so Names must follow the order of the set's bits.
// With the names a, b, c, a set of a and c gives 1 | 4 = 5. An empty set gives 0, and a repeated
// element changes nothing.
unsigned ReadSet(const TStoredValue& Value, std::initializer_list<const char*> Names) {
    unsigned bits = 0;
    for (const TStoredValue& element : OfKind(Value, TKind::Set).Items) {
        unsigned bit = 1;
        const char* const* name = Names.begin();
        while (name != Names.end() && element.Text != *name) {
            ++name;
            bit <<= 1;
        }
        if (name == Names.end())
            throw EReadError("Invalid property value " + element.Text);
        bits |= bit;
    }
    return bits;
}
