// Our stand-in for published type information, as far as stored layouts need it.
//
// A metaclass tells what a class name in a layout stands for: how to create one and which stored
// properties it takes (nested ones by their path, such as Font.Name). A form class describes its
// published fields and methods in a TPublishedInfo, which its unit declares beside the class; the
// classes of those fields are the classes that its layout may create.
#pragma once

#include "vcl/Classes.h"
#include "vcl/FormFile.h"
#include "vcl/Graphics.h"

#include <any>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

class TControl;
class TReader;

// Raised when a stored layout cannot be applied: an unknown class, property, field or method, or a
// value of the wrong kind.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// Writes one stored value to an instance of a class that lists the property.
using TPropertyWriter = void (*)(TComponent& Instance, const TStoredValue& Value, TReader& Reader);

class TMetaClass {
public:
    using TFactory = TControl* (*)(TComponent* Owner);

    // Factory is null for a class that layouts cannot create (a base class).
    TMetaClass(String ClassName, const TMetaClass* Parent, TFactory Factory,
               std::map<String, TPropertyWriter> Properties);

    const String& ClassName() const { return FClassName; }
    // A new instance owned by Owner.
    TControl* Create(TComponent* Owner) const;
    // The class's own writer for Path, or its parent's; null when neither takes the property.
    TPropertyWriter FindProperty(const String& Path) const;

private:
    String FClassName;
    const TMetaClass* FParent;
    TFactory FFactory;
    std::map<String, TPropertyWriter> FProperties;
};

// The metaclass of T. Each class that layouts may name defines its own specialisation.
template <class T> const TMetaClass& MetaClassOf();

template <class T> TControl* CreateControl(TComponent* Owner) {
    return new T(Owner);
}

// A writer that reads the value with Read and hands it to the setter Set.
template <class> struct TSetterClass;
template <class T, class A> struct TSetterClass<void (T::*)(A)> { using Type = T; };
template <auto Set, auto Read>
void WriteWith(TComponent& Instance, const TStoredValue& Value, TReader&) {
    using T = typename TSetterClass<decltype(Set)>::Type;
    (static_cast<T&>(Instance).*Set)(Read(Value));
}

// Stored values as the types that properties take; a value of another kind raises EReadError.
int ReadInteger(const TStoredValue& Value);
bool ReadBoolean(const TStoredValue& Value);
String ReadString(const TStoredValue& Value);
String ReadIdentifier(const TStoredValue& Value);
TColor ReadColor(const TStoredValue& Value); // a number or a colour's name (clRed, clBtnFace)
std::vector<String> ReadStrings(const TStoredValue& Value);
std::vector<std::uint8_t> ReadBinary(const TStoredValue& Value);
// A set of identifiers as bits: bit i for the i-th of Names.
unsigned ReadSet(const TStoredValue& Value, std::initializer_list<const char*> Names);
// An identifier of an enumeration, whose values are listed with their names.
template <class E>
E ReadEnum(const TStoredValue& Value, std::initializer_list<std::pair<const char*, E>> Names) {
    const String name = ReadIdentifier(Value);
    for (const auto& [text, value] : Names)
        if (name == text)
            return value;
    throw EReadError("Invalid property value " + name);
}

// The published fields and methods of one form class, found by name while its layout is read.
class TPublishedInfo {
public:
    struct TField {
        String Name;
        const TMetaClass* Class;
        // Stores Component in the field of Root; false when it is not of the field's class.
        std::function<bool(TComponent& Root, TComponent* Component)> Bind;
        std::function<bool(const TComponent& Root)> IsBound;
    };
    struct TMethod {
        String Name;
        // The method bound to Root, as the event type that fits its signature.
        std::function<std::any(TComponent& Root)> Bind;
    };

    explicit TPublishedInfo(String ClassName) : FClassName(std::move(ClassName)) {}

    const String& ClassName() const { return FClassName; }
    const std::vector<TField>& Fields() const { return FFields; }
    const TField* FindField(const String& Name) const;
    const TMethod* FindMethod(const String& Name) const;
    // The class of one of the fields, by its name; null when no field is of that class.
    const TMetaClass* FindFieldClass(const String& ClassName) const;

    template <class F, class C> TPublishedInfo& Field(String Name, C* F::*Member) {
        FFields.push_back({std::move(Name), &MetaClassOf<C>(),
                           [Member](TComponent& Root, TComponent* Component) {
                               C* typed = dynamic_cast<C*>(Component);
                               static_cast<F&>(Root).*Member = typed;
                               return typed != nullptr;
                           },
                           [Member](const TComponent& Root) {
                               return static_cast<const F&>(Root).*Member != nullptr;
                           }});
        return *this;
    }

    // A handler taking the sender and the event's further arguments; it binds to the event type
    // std::function<void(TObject*, Args...)> (TNotifyEvent when there are none).
    template <class F, class... Args>
    TPublishedInfo& Method(String Name, void (F::*Handler)(TObject*, Args...)) {
        FMethods.push_back({std::move(Name), [Handler](TComponent& Root) -> std::any {
                                F* form = &static_cast<F&>(Root);
                                return std::function<void(TObject*, Args...)>(
                                    [form, Handler](TObject* Sender, Args... Rest) {
                                        (form->*Handler)(Sender, Rest...);
                                    });
                            }});
        return *this;
    }

private:
    String FClassName;
    std::vector<TField> FFields;
    std::vector<TMethod> FMethods;
};

// The published information of form class T, declared as a specialisation by the form's unit.
template <class T> const TPublishedInfo& PublishedInfo();
