#pragma once
// What the editor asks of the engine that holds the form: everything an
// object may ask of its owner, and the few run-side services an undo needs
// (the layout and the data must be prepared again, the distributor reads its
// restored settings). The engine implements it; the editor sees nothing else
// of the run.

#include "engine/model/objectowner.h"

class DrawMarks;

class ObjectKindRegistry;

class EditHost : public FormObjectOwner {
public:
    // The object kinds the form's objects are made of.
    virtual const ObjectKindRegistry &Kinds() const = 0;
    // The data must be read again before the next page.
    virtual void SetDataReloadNeeded() = 0;
    // The distributor reads the document's distributor header, or its
    // fixed-cell settings, again (after an undo restored them).
    virtual void RereadDistributeHeader() = 0;
    virtual void RereadDistributeSetting() = 0;
    // What the last page drawn marked per object (the run's marks).
    virtual const DrawMarks &PageMarks() const = 0;
    // An object is deleted: the run forgets what it marked of it.
    virtual void ForgetObject(const CDrawObj &object) = 0;
    // The canvas shows the form filled with test data: repeated bands and
    // labels then show copies that the rubber band must not pick.
    virtual bool TestDataShown() const { return false; }
    // More than one label of a sticker form is shown on the page.
    virtual bool SeveralLabelsShown() const { return false; }
};
