// What a captioned control hands its widget: the part of its caption that can show, however long
// the caption, while Caption() keeps it whole and an ordinary caption looks as it always did.
#include "FormTest.h"

#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <ostream>

namespace {

String Repeated(const String& Piece, std::size_t Bytes) {
    String text;
    while (text.size() < Bytes)
        text += Piece;
    return text;
}

constexpr std::size_t Mebibyte = 1u << 20;

// The text a control's widget shows.
QString ShownText(const QWidget& Widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&Widget))
        return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(&Widget))
        return box->title();
    return qobject_cast<const QLabel*>(&Widget)->text();
}

class ShownCaptionFixture : public FormTest {
protected:
    // A caption that fits shows whole; a longer one shows a prefix at least as wide as the control,
    // a line's worth rather than the caption.
    static void ExpectShowsWhatFits(const TControl& Control, bool Fits) {
        const QString shown = ShownText(*Control.Widget());
        const QString whole = ToQString(Control.Caption());
        if (Fits) {
            EXPECT_EQ(shown, whole);
            return;
        }
        EXPECT_TRUE(whole.startsWith(shown));
        EXPECT_GE(QFontMetricsF(Control.Widget()->font()).horizontalAdvance(shown),
                  Control.Width());
        EXPECT_LT(shown.size() * 100, whole.size()) << "a line's worth, not the caption";
    }

    // More of the caption shows than did before, unless all of it did.
    static bool ShowsMoreThan(const TControl& Control, const QString& Before) {
        const QString shown = ShownText(*Control.Widget());
        return shown.size() > Before.size() || shown == ToQString(Control.Caption());
    }
};

struct CaptionCase {
    const char* Name;
    String Caption;
    // The control is as wide as the caption's text; otherwise it is as wide as a bill switch.
    bool SizedToCaption;
    // The whole caption shows at that width and at any wider, in the form's font or a smaller one.
    bool Fits;
};

void PrintTo(const CaptionCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

const CaptionCase CaptionCases[] = {
    {"Empty", "", false, true},
    {"Short", "50000", false, true},
    {"ExactlyFitting", "1 000 000 000 Credits, iiii WWWW", true, true},
    {"OneMebibyteOfOneCharacter", String(Mebibyte, '5'), false, false},
    {"OneMebibyteOfMixedUtf8",
     Repeated("5 \xE2\x82\xAC \xC3\xA9\xF0\x9D\x84\x9E \xC3\xBC ", Mebibyte), false, false},
    // Twenty-one zero-width spaces after each digit: as many characters as the narrowest glyphs
    // would take to fill the width hold a digit or two.
    {"OneMebibyteMostlyOfZeroWidthSpaces", Repeated("5" + Repeated("\xE2\x80\x8B", 21), Mebibyte),
     false, false},
};

class ShownCaptionTest : public ShownCaptionFixture,
                         public testing::WithParamInterface<CaptionCase> {
protected:
    TCheckBox* Switch() {
        const int width = GetParam().SizedToCaption
                              ? QFontMetrics(ToQFont(*Form->Font()))
                                    .horizontalAdvance(ToQString(GetParam().Caption))
                              : 81;
        auto* check = Place<TCheckBox>(16, 24, width, 17);
        check->SetCaption(GetParam().Caption);
        return check;
    }
};

TEST_P(ShownCaptionTest, CaptionReadsBackWholeAndTheSwitchShowsWhatFits) {
    TCheckBox* check = Switch();
    EXPECT_EQ(check->Caption(), GetParam().Caption);
    ExpectShowsWhatFits(*check, GetParam().Fits);
}

TEST_P(ShownCaptionTest, AWiderSwitchOrASmallerFontShowsMore) {
    TCheckBox* check = Switch();
    const QString before = ShownText(*check->Widget());

    check->SetWidth(400);
    ExpectShowsWhatFits(*check, GetParam().Fits);
    EXPECT_TRUE(ShowsMoreThan(*check, before));

    const QString wider = ShownText(*check->Widget());
    check->Font()->SetHeight(-10);
    ExpectShowsWhatFits(*check, GetParam().Fits);
    EXPECT_TRUE(ShowsMoreThan(*check, wider));
    EXPECT_EQ(check->Caption(), GetParam().Caption);
}

TEST_P(ShownCaptionTest, SwitchLooksAsAPlainCheckBoxGivenTheWholeCaption) {
    TCheckBox* check = Switch();
    Form->Show();
    const QWidget& shown = *check->Widget();
    QCheckBox plain(ToQString(check->Caption()), shown.parentWidget());
    plain.setGeometry(shown.geometry());
    plain.setFont(shown.font());
    plain.setPalette(shown.palette());
    EXPECT_EQ(check->Widget()->grab().toImage(), plain.grab().toImage());
}

INSTANTIATE_TEST_SUITE_P(Captions, ShownCaptionTest, testing::ValuesIn(CaptionCases),
                         [](const testing::TestParamInfo<CaptionCase>& Info) {
                             return std::string(Info.param.Name);
                         });

struct ControlCase {
    const char* Name;
    TControl* (*Make)(TComponent* Owner);
};

void PrintTo(const ControlCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

template <class T> TControl* Make(TComponent* Owner) {
    return new T(Owner);
}

TControl* MakeFixedLabel(TComponent* Owner) {
    auto* label = new TLabel(Owner);
    label->SetAutoSize(false);
    return label;
}

const ControlCase ControlCases[] = {
    {"CheckBox", Make<TCheckBox>}, {"Button", Make<TButton>},         {"BitBtn", Make<TBitBtn>},
    {"GroupBox", Make<TGroupBox>}, {"RadioGroup", Make<TRadioGroup>}, {"Label", MakeFixedLabel},
};

class CaptionedControlTest : public ShownCaptionFixture,
                             public testing::WithParamInterface<ControlCase> {};

TEST_P(CaptionedControlTest, ShowsWhatFitsOfAMebibyteCaptionAndKeepsItWhole) {
    TControl* control = GetParam().Make(Form.get());
    control->SetParent(Form.get());
    control->SetBounds(8, 8, 120, 40);
    const String caption(Mebibyte, 'W');
    control->SetCaption(caption);
    EXPECT_EQ(control->Caption(), caption);
    ExpectShowsWhatFits(*control, false);
    control->SetWidth(300);
    ExpectShowsWhatFits(*control, false);
}

INSTANTIATE_TEST_SUITE_P(Controls, CaptionedControlTest, testing::ValuesIn(ControlCases),
                         [](const testing::TestParamInfo<ControlCase>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace
