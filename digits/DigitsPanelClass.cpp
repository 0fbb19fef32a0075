// The stored properties of TDigitsPanel, for the layouts that hold one.
#include "DigitsPanel.h"

#include "vcl/TypInfo.h"

namespace {

TBevelCut ReadBevelCut(const TStoredValue& Value) {
    return ReadEnum<TBevelCut>(Value, {{"bvNone", bvNone},
                                       {"bvLowered", bvLowered},
                                       {"bvRaised", bvRaised},
                                       {"bvSpace", bvSpace}});
}

// The range is checked on the full integer, before the callers narrow it: a stored 256 raises
// EReadError here instead of becoming 0 in ReadByte.
int ReadInRange(const TStoredValue& Value, int Lowest, int Highest) {
    const int number = ReadInteger(Value);
    if (number < Lowest || number > Highest)
        throw EReadError("Invalid property value");
    return number;
}

std::uint8_t ReadByte(const TStoredValue& Value) {
    return static_cast<std::uint8_t>(ReadInRange(Value, 0, 255));
}

// Stricter than SetLength: a stored 9 is an error, whereas SetLength would clamp it to 8.
TDigitsLength ReadDigitsLength(const TStoredValue& Value) {
    return static_cast<TDigitsLength>(ReadInRange(Value, MinDigitsLength, MaxDigitsLength));
}

// The strip as a stored layout holds it; loading it runs DigitsChanged through the strip's
// OnChange.
void WriteDigitsData(TComponent& Instance, const TStoredValue& Value, TReader&) {
    // The cast relies on this writer being listed only in the class description of TDigitsPanel.
    // The data is read straight into the panel's own strip, without a second bitmap and SetDigits.
    static_cast<TDigitsPanel&>(Instance).Digits()->ReadData(ReadBinary(Value));
}

} // namespace

// Apart from the strip, each property pairs a reader with the panel's public setter, so loaded
// values follow the same sizing and reduction as values set in code. A stored Color lasts only if
// it is applied after Digits.Data, because loading the strip overwrites the face colour.
template <> const TMetaClass& MetaClassOf<TDigitsPanel>() {
    static const TMetaClass meta(
        "TDigitsPanel", &MetaClassOf<TGraphicControl>(), CreateControl<TDigitsPanel>,
        {
            {"Digits.Data", WriteDigitsData},
            {"BevelOuter", WriteWith<&TDigitsPanel::SetBevelOuter, ReadBevelCut>},
            {"BevelInner", WriteWith<&TDigitsPanel::SetBevelInner, ReadBevelCut>},
            {"BevelWidth", WriteWith<&TDigitsPanel::SetBevelWidth, ReadByte>},
            {"Color", WriteWith<&TDigitsPanel::SetColor, ReadColor>},
            {"Length", WriteWith<&TDigitsPanel::SetLength, ReadDigitsLength>},
            {"Margin", WriteWith<&TDigitsPanel::SetMargin, ReadByte>},
            {"Value", WriteWith<&TDigitsPanel::SetValue, ReadInteger>},
        });
    return meta;
}
