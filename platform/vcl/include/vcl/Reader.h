// Builds a form's controls from its stored layout.
#pragma once

#include "vcl/TypInfo.h"

#include <functional>

class TWinControl;

class TReader {
public:
    // Root is the form itself, described by RootClass (its stored properties) and Info (its
    // fields and methods).
    TReader(TWinControl& Root, const TMetaClass& RootClass, const TPublishedInfo& Info);

    // Names the root after the layout's root object and sets its properties; then creates every
    // nested object by its class, names it, binds its field, places it in its parent and sets its
    // properties, all in stored order. Every field must end up bound. Raises EReadError.
    void Read(const TStoredObject& Layout);

    // Runs once the root's own properties are set, before the first nested object is made.
    std::function<void()> OnRootPropertiesRead;

    // The root's method that Value names, as the event type TEvent.
    template <class TEvent> TEvent Method(const TStoredValue& Value) {
        const std::any bound = BoundMethod(Value);
        if (const auto* event = std::any_cast<TEvent>(&bound))
            return *event;
        throw EReadError("Method " + Value.Text + " does not fit the event");
    }

private:
    std::any BoundMethod(const TStoredValue& Value);
    void ReadChild(TWinControl& Parent, const TStoredObject& Object);
    void ReadChildren(TComponent& Instance, const TStoredObject& Object);
    void ReadProperties(TComponent& Instance, const TMetaClass& Class, const TStoredObject& Object);
    void BindField(TComponent& Component, const TStoredObject& Object);
    void CheckFieldsBound() const;

    TWinControl& FRoot;
    const TMetaClass& FRootClass;
    const TPublishedInfo& FInfo;
};
