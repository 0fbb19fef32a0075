// The memo, the same on every system: its Lines read and change the lines that its view holds and
// shows, a file is loaded into it and Save As writes them. Each backend sets its scroll bars and
// colours on its own view.
#include "LinesLoading.h"
#include "MemoStrings.h"
#include "MemoView.h"
#include "SaveLines.h"
#include "vcl/StdCtrls.h"

class TMemo::TMemoStrings : public TMemoViewStrings<TMemoView> {
public:
    using TMemoViewStrings::TMemoViewStrings;
};

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner), FView(new TMemoView),
      FLoading(std::make_unique<TLinesLoading>(*FView, MemoMaxFileBytes)),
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

void TMemo::SetSaveAsCaption(const String& Value) {
    FSaveAsCaption = Value;
    FView->SetSaveAs(Value, [this](const String& Path) { SaveLinesAs(*FLines, Path); });
}
