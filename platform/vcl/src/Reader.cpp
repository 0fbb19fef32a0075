/*
 * Builds a component tree from a stored layout onto a root that exists already. The root gets its
 * name and properties first, then its children are created depth first, and at the end the
 * declared fields are checked for a component. Classes, fields and handlers are looked up by name
 * in the root's published info. A name that is not found ends the reading with EReadError, and
 * what was built by then is not undone here.
 */
#include "vcl/Reader.h"

#include "vcl/Controls.h"
#include "vcl/SysUtils.h"

TReader::TReader(TWinControl& Root, const TMetaClass& RootClass, const TPublishedInfo& Info)
    : FRoot(Root), FRootClass(RootClass), FInfo(Info) {}

void TReader::Read(const TStoredObject& Layout) {
    if (Layout.ClassName != FInfo.ClassName())
        throw EReadError("The stored layout describes " + Layout.ClassName + ", not " +
                         FInfo.ClassName());
    FRoot.SetName(Layout.Name);
    ReadProperties(FRoot, FRootClass, Layout);
    // Runs between the two halves: the root has its stored properties, but none of the layout's
    // children exist yet.
    if (OnRootPropertiesRead)
        OnRootPropertiesRead();
    ReadChildren(FRoot, Layout);
    CheckFieldsBound();
}

std::any TReader::BoundMethod(const TStoredValue& Value) {
    const String name = ReadIdentifier(Value);
    const TPublishedInfo::TMethod* method = FInfo.FindMethod(name);
    if (!method)
        throw EReadError("Method " + name + " not found in " + FInfo.ClassName());
    // Binds to the root, not to the control whose event is being read: handlers are methods of the
    // root's class.
    return method->Bind(FRoot);
}

void TReader::ReadChildren(TComponent& Instance, const TStoredObject& Object) {
    if (Object.Children.empty())
        return;
    // Reached only with children to place, so a childless object passes whatever its type.
    auto* parent = dynamic_cast<TWinControl*>(&Instance);
    if (!parent || !(parent->ControlStyle() & csAcceptsControls))
        throw EReadError(
            Format("Line %d: %s cannot hold other controls", Object.Line, Object.Name.c_str()));
    for (const TStoredObject& child : Object.Children)
        ReadChild(*parent, child);
}

void TReader::ReadChild(TWinControl& Parent, const TStoredObject& Object) {
    const TMetaClass* meta = FInfo.FindFieldClass(Object.ClassName);
    if (!meta)
        throw EReadError(
            Format("Line %d: Class %s not found", Object.Line, Object.ClassName.c_str()));
    // Names must be unique in the whole root, not just under one parent. The search comes before
    // the creation, so the new control cannot meet itself.
    for (int i = 0; i < FRoot.ComponentCount(); ++i)
        if (FRoot.Components(i)->Name() == Object.Name)
            throw EReadError(Format("Line %d: A component named %s already exists", Object.Line,
                                    Object.Name.c_str()));
    TControl* control = meta->Create(&FRoot);
    control->SetName(Object.Name);
    BindField(*control, Object);
    control->SetParent(&Parent);
    // By now the control has its name, its field and its parent, so the property writers work on a
    // control already in its place.
    ReadProperties(*control, *meta, Object);
    ReadChildren(*control, Object);
}

void TReader::ReadProperties(TComponent& Instance, const TMetaClass& Class,
                             const TStoredObject& Object) {
    for (const TStoredProperty& property : Object.Properties) {
        const String where = Format("Error reading %s.%s on line %d: ", Object.Name.c_str(),
                                    property.Name.c_str(), property.Line);
        const TPropertyWriter write = Class.FindProperty(property.Name);
        if (!write)
            throw EReadError(where + "Property " + property.Name + " does not exist");
        try {
            write(Instance, property.Value, *this);
        } catch (const Exception& E) {
            throw EReadError(where + E.Message());
        }
    }
}

void TReader::BindField(TComponent& Component, const TStoredObject& Object) {
    const TPublishedInfo::TField* field = FInfo.FindField(Object.Name);
    if (!field)
        throw EReadError(Format("Line %d: Field %s.%s not found", Object.Line,
                                FInfo.ClassName().c_str(), Object.Name.c_str()));
    if (!field->Bind(FRoot, &Component))
        throw EReadError(Format("Line %d: Field %s.%s is not of class %s", Object.Line,
                                FInfo.ClassName().c_str(), Object.Name.c_str(),
                                Object.ClassName.c_str()));
}

// The counterpart of BindField, which catches a component without a field: this catches a field
// that no component of the layout has filled.
void TReader::CheckFieldsBound() const {
    for (const TPublishedInfo::TField& field : FInfo.Fields())
        if (!field.IsBound(FRoot))
            throw EReadError("Field " + FInfo.ClassName() + "." + field.Name +
                             " has no component in the stored layout");
}
