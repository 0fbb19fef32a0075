// Buttons that may carry a glyph beside their caption.
#pragma once

#include "vcl/StdCtrls.h"

// A push button that may show a glyph; without one it shows its caption only, as a TButton.
class TBitBtn : public TButton {
public:
    using TButton::TButton;
};

template <> const TMetaClass& MetaClassOf<TBitBtn>();
