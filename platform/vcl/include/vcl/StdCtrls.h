// The standard controls: group box, check box, memo, label and push button.
#pragma once

#include "vcl/Controls.h"

#include <functional>
#include <memory>

class TLinesLoading;
class TMemoView;

// A frame with a caption around other controls. It takes no focus itself.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* AOwner);

protected:
    void CaptionChanged() override;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// A switch with a caption; the operator toggles it.
class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner);

    bool Checked() const { return State() == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const;
    void SetState(TCheckBoxState Value);

protected:
    void CaptionChanged() override;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line text box. Its Lines are the lines of the text the box holds, each Add one line;
// the box shows the last line after an Add and the first after the text is replaced. With a
// horizontal scroll bar long lines scroll, otherwise they wrap. The operator reads the text and
// can select and copy lines (many lines reach the clipboard a moment after the copy, when they
// are joined), but types nothing into it. Tab moves the focus on. With a
// SaveAsCaption its context menu has an entry of that caption that saves the lines to a file the
// operator picks, as UTF-8 text with each line followed by "\n"; a file that cannot be written is
// shown as an exception is (EFCreateError, EWriteError).
class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;

    TStrings* Lines() const;
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    // Empty (the default): the context menu has no entry for saving.
    const String& SaveAsCaption() const { return FSaveAsCaption; }
    void SetSaveAsCaption(const String& Value);

    // Replaces the lines with those of the file FileName, as Lines()->LoadFromFile does (the
    // first 16 MiB, the same decoding, the same notes on standard error), without holding the
    // window's thread over a long file. Call on the window's thread.
    // The file is opened at once: one that is missing or cannot be opened raises EFOpenError here
    // and the lines stay. A file of up to 64 KiB is read at once too (a failure to read it raises
    // the same here), and its lines are shown before the call returns. A longer one is read and
    // split on a thread of its own. Meanwhile the memo goes on as before; once the file is read,
    // its lines take the place of the lines held at the call and the lines added since follow
    // them, as if it had been read at the call. A Clear, an Assign, SetText or LoadFromFile of the
    // Lines, or another load, made before then wins: the file's lines are dropped. A failure to
    // read it on the way is shown as an exception from an event handler is, once it is known,
    // and the lines stay.
    // Loaded, when given, runs once on the window's thread, unless the memo goes first: when the
    // file's lines are shown, with their text as Lines()->Text() gives it at that moment without
    // the lines added since (each line followed by CR LF; made on the reading thread); and with
    // an empty text when they are not shown: before a failure to read is shown, or within the
    // call that dropped the load.
    void LoadLinesFromFile(const String& FileName,
                           std::function<void(const String& Text)> Loaded = nullptr);

protected:
    void ColorChanged() override;

private:
    class TMemoStrings;

    TMemoView* FView;
    std::unique_ptr<TLinesLoading> FLoading;
    std::unique_ptr<TMemoStrings> FLines;
    TScrollStyle FScrollBars = ssNone;
    String FSaveAsCaption;
};

// A line of text without a window of its own. With AutoSize (the default) it takes the size of
// its caption in its font, keeping its left and top. It fills its area with Color when
// ParentColor is False, and shows its parent's background otherwise.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

protected:
    void CaptionChanged() override;
    void FontChanged() override;

private:
    void AdjustBounds();

    bool FAutoSize = true;
};

// A push button; a click runs OnClick. A disabled button takes neither clicks nor the focus.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);

protected:
    void CaptionChanged() override;
};

template <> const TMetaClass& MetaClassOf<TGroupBox>();
template <> const TMetaClass& MetaClassOf<TCheckBox>();
template <> const TMetaClass& MetaClassOf<TMemo>();
template <> const TMetaClass& MetaClassOf<TLabel>();
template <> const TMetaClass& MetaClassOf<TButton>();
