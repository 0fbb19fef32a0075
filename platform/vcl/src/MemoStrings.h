// The memo's Lines over its view, the same for either backend's view (TMemoView).
#pragma once

#include "LinesLoading.h"

#include "vcl/Classes.h"

#include <cstddef>
#include <vector>

// A read-me may be longer than a configuration file, but not without bound.
inline constexpr std::size_t MemoMaxFileBytes = 16 << 20;

// Each Add is one line, whatever characters it holds; the view catches up with the change once the
// window's thread is back in its event loop, while Count and Strings tell the new lines at once.
// Replacing the lines drops a load of them on its way.
template <typename TView> class TMemoViewStrings : public TStrings {
public:
    TMemoViewStrings(TView& View, TLinesLoading& Loading) : FView(View), FLoading(Loading) {}

    int Count() const override { return FView.Lines().Count(); }

    String Strings(int Index) const override {
        if (Index < 0 || Index >= Count())
            RaiseIndexError(Index);
        return String(FView.Lines().Line(Index));
    }

    void Add(const String& S) override { FView.Append(S); }
    void Add(const TLastingLine& Line) override { FView.Append(Line); }

    void Clear() override { Assign({}); }

    void LoadFromFile(const String& FileName) override {
        LoadFromFileUpTo(FileName, MemoMaxFileBytes);
    }

protected:
    void Assign(std::vector<String> Lines) override {
        FLoading.Drop();
        FView.Replace(Lines);
    }

private:
    TView& FView;
    TLinesLoading& FLoading;
};
