#pragma once
// The values a run gives the data-bound objects (text fields, images,
// barcodes, stamps, hidden data objects), row by row, kept in the state of
// the run rather than in the objects, so that running and drawing never
// write into the form: one form document can be drawn as the design view and
// as run pages in any order. An object the run has not touched shows its own
// sample rows (the design view's); once the run clears or feeds it, its entry
// here answers instead, until the designer refills the samples.

#include "engine/model/printrecords.h"
#include "engine/model/rowlist.h"

#include <unordered_map>

class CDrawObj;

class RowValues {
public:
    struct Entry {
        RowList<STR_ITEM> texts;     // text fields, images, barcodes, data objects
        RowList<STAMP_ITEM> stamps;  // stamps: a name and a date per row
        int lastRow = -1;            // the row stored last; -1 none
        int rowNo = 0;               // the row of the newest entry; 0 none
        int single = 0;              // one value for the whole run
        int sampleFill = 0;          // the object's sample fill the entry replaced
    };

    // The object's entry while it is current (null when the object shows its
    // samples): an entry made before the designer refilled the samples is not.
    const Entry *Find(const CDrawObj &object) const;
    Entry *Find(const CDrawObj &object);
    // The current entry, made empty when there is none.
    Entry &Of(const CDrawObj &object);
    // A fresh empty entry: the run forgets what it stored for the object.
    Entry &Cleared(const CDrawObj &object);
    // An object leaves the form (deleted, or the form is cleared).
    void Forget(const CDrawObj &object) { m_entries.erase(&object); }
    void Clear() { m_entries.clear(); }

private:
    std::unordered_map<const CDrawObj *, Entry> m_entries;
};
