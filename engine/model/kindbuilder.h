#pragma once
// Builds the model half of a kind's descriptor from its class: the slots that
// every print-object class fills the same way (make, record rectangle, undo
// recorder, property requests, undo, row values, moves). The kind's own
// descriptor function adds what is particular to it.

#include "engine/model/objectkind.h"
#include "engine/model/printinfo.h"
#include "engine/model/printobjs.h"

#include <type_traits>
#include <typeinfo>

namespace objectkind {

// The object as the kind's class; null when it is of another class (an
// object whose print type does not match its class is left alone). The exact
// class is tried first: a run asks this for every value it feeds, and
// comparing the type is much cheaper than searching the hierarchy.
template <class T>
T *as(CDrawObj &object)
{
    if (typeid(object) == typeid(T))
        return static_cast<T *>(&object);
    return dynamic_cast<T *>(&object);
}
template <class T>
const T *as(const CDrawObj &object)
{
    if (typeid(object) == typeid(T))
        return static_cast<const T *>(&object);
    return dynamic_cast<const T *>(&object);
}

// A deep copy through the class's own copy: every field, with an undo recorder
// of its own (the original's saved values point into the original) that
// appends to the same form's list.
template <class T, class Recorder = CUndoItem T::*>
CDrawObj *cloneOf(const CDrawObj &object, Recorder recorder)
{
    const T *t = as<T>(object);
    if (!t)
        return nullptr;
    T *copy = new T(*t);
    (copy->*recorder).Clear();
    (copy->*recorder).SetHistory((t->*recorder).History());
    return copy;
}

// A new object of the registered kind `PrintType` over a drawn rectangle: the
// kind's new object, placed there as a move on the canvas places it.
template <int PrintType>
CDrawObj *makeShaped(FormObjectOwner *owner, const RECT &rect, int objectKind)
{
    const ObjectKindDescriptor *kind = ObjectKindRegistry::Instance().Find(PrintType);
    if (!kind || !kind->make)
        return nullptr;
    CDrawObj *object = kind->make(owner);
    if (!object)
        return nullptr;
    const RECT r = MakeNormalRect(rect);
    object->m_rect = r;
    if (kind->printRect)
        if (RECT *print = kind->printRect(*object))
            *print = r;
    if (kind->moved)
        kind->moved(*object, PrintInfo{});
    if (objectKind > 0)
        object->m_nObjectKind = objectKind;
    return object;
}

// Two objects of the class with the same form content.
template <class T>
bool sameAs(const CDrawObj &a, const CDrawObj &b)
{
    return as<T>(a) && as<T>(b) && SameRecordContent(a, b);
}

template <class T>
ObjectKindDescriptor classSlots(int printType, const char *name)
{
    ObjectKindDescriptor k;
    k.printType = printType;
    k.name = name;
    k.clone = [](const CDrawObj &o) { return cloneOf<T>(o, &T::m_undo); };
    k.equals = sameAs<T>;
    if constexpr (std::is_constructible_v<T, FormObjectOwner *>)
        k.make = [](FormObjectOwner *owner) -> CDrawObj * { return new T(owner); };
    else if constexpr (std::is_default_constructible_v<T>)
        k.make = [](FormObjectOwner *) -> CDrawObj * { return new T(); };
    k.undoRecorder = [](CDrawObj &o) -> CUndoItem * {
        T *t = as<T>(o);
        return t ? &t->m_undo : nullptr;
    };
    k.clearUndo = [](CDrawObj &o) {
        T *t = as<T>(o);
        if (!t)
            return;
        t->m_undo.Clear();
        if constexpr (requires { t->m_pointSnapshots.clear(); })
            t->m_pointSnapshots.clear();
    };
    if constexpr (requires(T &t) { t.m_data.m_rcPrint; }) {
        k.printRect = [](CDrawObj &o) -> RECT * {
            T *t = as<T>(o);
            return t ? &t->m_data.m_rcPrint : nullptr;
        };
    }
    if constexpr (requires(T &t, const PROPVALUE &p) { t.SetProperty(p); }) {
        k.setProperty = [](CDrawObj &o, const PROPVALUE &p) {
            T *t = as<T>(o);
            return t ? t->SetProperty(p) : 0;
        };
    }
    if constexpr (requires(T &t, FormObjectOwner *e) { t.RecordUndo(0, 0, e); }) {
        k.recordUndo = [](CDrawObj &o, int code, int value, FormObjectOwner *owner) {
            if (T *t = as<T>(o))
                t->RecordUndo(code, value, owner);
        };
    }
    if constexpr (requires(T &t, FormObjectOwner *e) { t.ApplyUndo(e, 0); }) {
        k.applyUndo = [](CDrawObj &o, FormObjectOwner *owner, int kind) {
            if (T *t = as<T>(o))
                t->ApplyUndo(owner, kind);
        };
    }
    if constexpr (requires(const T &t, RowValues &r) { t.ClearRowValues(r); }) {
        k.clearRows = [](const CDrawObj &o, RowValues &values) {
            if (const T *t = as<T>(o))
                t->ClearRowValues(values);
        };
    }
    if constexpr (requires(T &t) { t.FillSampleRows(); }) {
        k.fillSample = [](CDrawObj &o) {
            if (T *t = as<T>(o))
                t->FillSampleRows();
        };
    }
    if constexpr (requires(const T &t) { t.m_data.m_nTablePos; }) {
        k.tablePosition = [](const CDrawObj &o) {
            const T *t = as<T>(o);
            return t ? int(t->m_data.m_nTablePos) : 0;
        };
    }
    k.moved = [](CDrawObj &o, const PrintInfo &info) {
        T *t = as<T>(o);
        if (!t)
            return;
        const RECT &r = t->m_rect;
        if constexpr (requires { t->SetPrintPoints(info); })
            t->SetPrintPoints(info);
        else if constexpr (requires { t->SetPrintRect(0, 0, 0, 0, info); })
            t->SetPrintRect(r.left, r.top, r.right, r.bottom, info);
        else if constexpr (requires { t->SetPrintRect(0, 0, 0, 0); })
            t->SetPrintRect(r.left, r.top, r.right, r.bottom);
        else
            (void)info;
    };
    return k;
}

} // namespace objectkind
