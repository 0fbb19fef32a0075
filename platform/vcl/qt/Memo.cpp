// The memo: its Lines read and change the lines that its view holds and shows.
#include "LinesLoading.h"
#include "MemoView.h"
#include "SaveLines.h"
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

#include <QPalette>

namespace {

// A read-me may be longer than a configuration file, but not without bound.
constexpr std::size_t MaxFileBytes = 16 << 20;

} // namespace

// Each Add is one line, whatever characters it holds; the view catches up with the change once the
// window's thread is back in its event loop, while Count and Strings tell the new lines at once.
// Replacing the lines drops a load of them on its way.
class TMemo::TMemoStrings : public TStrings {
public:
    TMemoStrings(TMemoView& View, TLinesLoading& Loading) : FView(View), FLoading(Loading) {}

    int Count() const override { return FView.Lines().Count(); }

    String Strings(int Index) const override {
        if (Index < 0 || Index >= Count())
            RaiseIndexError(Index);
        return String(FView.Lines().Line(Index));
    }

    void Add(const String& S) override { FView.Append(S); }
    void Add(const TLastingLine& Line) override { FView.Append(Line); }

    void Clear() override { Assign({}); }

    void LoadFromFile(const String& FileName) override { LoadFromFileUpTo(FileName, MaxFileBytes); }

protected:
    void Assign(std::vector<String> Lines) override {
        FLoading.Drop();
        FView.Replace(Lines);
    }

private:
    TMemoView& FView;
    TLinesLoading& FLoading;
};

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner), FView(new TMemoView),
      FLoading(std::make_unique<TLinesLoading>(*FView, MaxFileBytes)),
      FLines(std::make_unique<TMemoStrings>(*FView, *FLoading)) {
    SetWidget(FView);
    SetScrollBars(ssNone);
    SetColor(clWindow);
}

TMemo::~TMemo() = default;

TStrings* TMemo::Lines() const {
    return FLines.get();
}

void TMemo::LoadLinesFromFile(const String& FileName,
                              std::function<void(const String& Text)> Loaded) {
    FLoading->Load(FileName, std::move(Loaded));
}

void TMemo::SetScrollBars(TScrollStyle Value) {
    FScrollBars = Value;
    const bool horizontal = Value == ssHorizontal || Value == ssBoth;
    const bool vertical = Value == ssVertical || Value == ssBoth;
    FView->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
    FView->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FView->SetWrapping(!horizontal);
}

void TMemo::SetSaveAsCaption(const String& Value) {
    FSaveAsCaption = Value;
    FView->SetSaveAs(Value, [this](const String& Path) { SaveLinesAs(*FLines, Path); });
}

void TMemo::ColorChanged() {
    QPalette palette = FView->palette();
    palette.setColor(QPalette::Base, ToQColor(Color()));
    FView->setPalette(palette);
}
