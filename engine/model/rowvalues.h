#pragma once
// The values a run gives the data-bound objects (text fields, images,
// barcodes, stamps, hidden data objects), row by row, kept in the state of
// the run rather than in the objects, so that running and drawing never
// write into the form: one form document can be drawn as the design view and
// as run pages in any order. An object the run has not touched shows its own
// sample rows (the design view's); once the run clears or feeds it, its entry
// here answers instead, until the designer refills the samples.
//
// A value the run keeps once for all its records (a field above a table)
// is replaced by every record that brings one; each page of a table form
// shows one record, so the value each earlier record left is kept beside
// the latest and a page's drawing answers with its own record's.

#include "engine/model/drawobj.h"
#include "engine/model/printrecords.h"
#include "engine/model/rowlist.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

class RowValues {
public:
    // The shared value as an earlier record left it.
    struct Earlier {
        int record = 0;                // the record's row (from 1)
        RowVector<STR_ITEM> texts;
        RowVector<STAMP_ITEM> stamps;
    };
    struct Entry {
        RowList<STR_ITEM> texts;     // text fields, images, barcodes, data objects
        RowList<STAMP_ITEM> stamps;  // stamps: a name and a date per row
        int lastRow = -1;            // the row stored last; -1 none
        int rowNo = 0;               // the row of the newest entry; 0 none
        int single = 0;              // one value for the whole run
        int sampleFill = 0;          // the object's sample fill the entry replaced
        std::vector<Earlier> earlier;  // ascending records, none the last row
    };

    // Before a value shared by the whole run of a normal or cross-tab form
    // replaces the one of an earlier record (entry.lastRow): keeps that one.
    static void KeepEarlierRecord(Entry &entry);

    // The record whose pages are being drawn (from 1; 0: the run's latest
    // values). While it is set, a shared value answers as that record left it.
    void ShowRecord(int record) { m_shownRecord = record; }
    int ShownRecord() const { return m_shownRecord; }
    const RowVector<STR_ITEM> &ShownTexts(const Entry &entry) const
    {
        const Earlier *kept = earlierShown(entry);
        return kept ? kept->texts : entry.texts.rows();
    }
    const RowVector<STAMP_ITEM> &ShownStamps(const Entry &entry) const
    {
        const Earlier *kept = earlierShown(entry);
        return kept ? kept->stamps : entry.stamps.rows();
    }

    // The object's entry while it is current (null when the object shows its
    // samples): an entry made before the designer refilled the samples is not.
    const Entry *Find(const CDrawObj &object) const
    {
        const Entry *entry = recent(object);
        return entry && entry->sampleFill == object.m_nSampleFill ? entry : nullptr;
    }
    Entry *Find(const CDrawObj &object)
    {
        return const_cast<Entry *>(static_cast<const RowValues &>(*this).Find(object));
    }
    // The current entry, made empty when there is none.
    Entry &Of(const CDrawObj &object)
    {
        Entry *entry = recent(object);
        if (entry && entry->sampleFill == object.m_nSampleFill)
            return *entry;
        return Cleared(object);
    }
    // A fresh empty entry: the run forgets what it stored for the object.
    Entry &Cleared(const CDrawObj &object);
    // An object leaves the form (deleted, or the form is cleared).
    void Forget(const CDrawObj &object);
    void Clear();

private:
    // A run stores a value of each bound object for every record and draws
    // each of them once a copy: the entries looked up last are kept in a small
    // table in front of the map, so that most look-ups cost a compare.
    struct Recent {
        const CDrawObj *object = nullptr;
        Entry *entry = nullptr;
    };
    static constexpr int kRecentBits = 6;
    static size_t recentSlot(const CDrawObj *object)
    {
        // Objects lie hundreds of bytes apart: a multiplicative hash spreads them.
        const auto bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(object));
        return size_t((bits * 0x9E3779B97F4A7C15ull) >> (64 - kRecentBits));
    }
    Entry *recent(const CDrawObj &object) const
    {
        const Recent &slot = m_recent[recentSlot(&object)];
        return slot.object == &object ? slot.entry : lookUp(object);
    }
    Entry *lookUp(const CDrawObj &object) const;
    const Earlier *earlierShown(const Entry &entry) const;

    int m_shownRecord = 0;
    std::unordered_map<const CDrawObj *, Entry> m_entries;  // node-based: entries stay put
    mutable std::array<Recent, size_t(1) << kRecentBits> m_recent{};
};
