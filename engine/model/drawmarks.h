#pragma once
// What drawing a page marks per object, kept in the state of the run rather
// than in the objects, so that drawing never writes into the form: one form
// document can be drawn as the design view and as run pages in any order.
// The marks say whether a copy of an object was drawn on the page drawn last
// (the designer's rubber band finds only those) and the last row a text field
// drew there.

#include <unordered_map>

class CDrawObj;

class DrawMarks {
public:
    void SetDrawn(const CDrawObj &object, bool drawn) { m_marks[&object].drawn = drawn; }
    bool Drawn(const CDrawObj &object) const
    {
        const auto found = m_marks.find(&object);
        return found != m_marks.end() && found->second.drawn;
    }
    void SetLastRow(const CDrawObj &object, int row) { m_marks[&object].lastRow = row; }
    // 0 while the object drew no row.
    int LastRow(const CDrawObj &object) const
    {
        const auto found = m_marks.find(&object);
        return found == m_marks.end() ? 0 : found->second.lastRow;
    }
    // An object leaves the form (deleted, or the form is cleared).
    void Forget(const CDrawObj &object) { m_marks.erase(&object); }
    void Clear() { m_marks.clear(); }

private:
    struct Mark {
        bool drawn = false;
        int lastRow = 0;
    };
    std::unordered_map<const CDrawObj *, Mark> m_marks;
};
