// The loads of a memo's lines from files (TMemo::LoadLinesFromFile): a long file read and split on
// a thread of its own, its lines handed to the view once they are all there.
#pragma once

#include "BackgroundWork.h"
#include "MemoLines.h"
#include "TextFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// What a load hands its lines to: the memo's view, of either backend.
class TLoadingTarget {
public:
    // The lines added since the view was made, up to the last replacement of its lines.
    virtual std::int64_t AddedSoFar() const = 0;
    // Replaces the lines with Lines followed by the lines added since AddedSoFar() told Since, all
    // of them still held when the lines have not been replaced since; the view then shows the
    // first line, or the last when lines follow.
    virtual void Adopt(TMemoLines Lines, std::int64_t Since) = 0;

protected:
    ~TLoadingTarget() = default;
};

class TLinesLoading {
public:
    using TLoaded = std::function<void(const String& Text)>;

    // Loads for View, of the first MaxBytes bytes of a file.
    TLinesLoading(TLoadingTarget& View, std::size_t MaxBytes) : FView(View), FMaxBytes(MaxBytes) {}

    // As TMemo::LoadLinesFromFile says. Call on the window's thread.
    void Load(const String& FileName, TLoaded Loaded);
    // The view's lines are being replaced otherwise: the load on its way, if any, is dropped, and
    // its Loaded told so at once.
    void Drop();

private:
    struct TJob;

    void Start(TTextFile File, TLoaded Loaded);
    void Finish(TJob& Job);

    TLoadingTarget& FView;
    const std::size_t FMaxBytes;
    TLatestWork FWork;
    // The load on its way: whether there is one, its Loaded, and the view's AddedSoFar() when it
    // began, so that lines added since follow the file's.
    bool FPending = false;
    TLoaded FLoaded;
    std::int64_t FSince = 0;
};
