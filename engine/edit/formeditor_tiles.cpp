// FormEditor: tile mode, in which the canvas works on the form's tiles
// instead of its objects: adding, removing, picking and reordering tiles.

#include "engine/edit/formeditor.h"

#include "engine/edit/edithost.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"

#include <algorithm>

namespace {

// Keeps the form's tiles numbered from 0 without gaps and remembers the picked one by that number,
// not by pointer. Adding gives the next free number, removing closes the gap, and the z-order
// commands exchange numbers while the list itself keeps its order. Whatever renumbers tiles must
// therefore also adjust or clear m_nSelectedTile.
constexpr int kNewTileSize = 200;  // 0.1 mm

// The y axis points up, so the normalized top is the larger value. Points on the edges count as
// inside.
bool tileContains(const RECT &rect, POINT p)
{
    const RECT n = MakeNormalRect(rect);
    return n.left <= p.x && p.x <= n.right && n.bottom <= p.y && p.y <= n.top;
}

} // namespace

// Switching on fails with 0 when the form has no tile option; switching off always works. Either
// way the pick is dropped, and members are collected before the redraw.
int FormEditor::SetTileEditMode(int on)
{
    if (on && !m_doc.options.m_bTileMode)
        return 0;
    m_state.m_bTileEditMode = on ? 1 : 0;
    m_state.m_nSelectedTile = -1;
    if (on)
        CollectTileObjects();
    if (m_doc.m_pView)
        m_doc.m_pView->InvalidateAll();
    return 1;
}

int FormEditor::AddTile(POINT point)
{
    // The current count is the next free number. The tile extends right and down from the point,
    // hence the minus on y.
    auto *tile = new CTyleObject(int(m_doc.m_tiles.size()), point.x, point.y,
                                 point.x + kNewTileSize, point.y - kNewTileSize);
    tile->m_pEngine = &m_host;
    m_doc.m_tiles.push_back(tile);
    if (m_doc.m_pView) {
        m_doc.m_pView->InvalidateAll();
        m_doc.m_pView->SetModified();
    }
    return 1;
}

// The caller owns the returned tile; null means no tile has that number. Removing 1 from 0 to 3
// turns 2 into 1 and 3 into 2, and a pick on 3 moves to 2.
std::unique_ptr<CTyleObject> FormEditor::RemoveTile(int order)
{
    CTyleObject *found = nullptr;
    for (CTyleObject *tile : m_doc.m_tiles) {
        if (tile->m_nTileNo == order) {
            found = tile;
            break;
        }
    }
    if (!found)
        return nullptr;
    std::unique_ptr<CTyleObject> removed = m_doc.m_tiles.release(found);
    for (CTyleObject *tile : m_doc.m_tiles) {
        if (tile->m_nTileNo > order)
            --tile->m_nTileNo;
    }
    // The selected tile follows the renumbering; the removed one is gone.
    int &selected = m_state.m_nSelectedTile;
    if (selected == order)
        selected = -1;
    else if (selected > order)
        --selected;
    if (m_doc.m_pView) {
        m_doc.m_pView->InvalidateAll();
        m_doc.m_pView->SetModified();
    }
    return removed;
}

void FormEditor::HitTestTile(POINT point)
{
    m_state.m_nSelectedTile = -1;
    for (CTyleObject *tile : m_doc.m_tiles) {
        if (tileContains(tile->m_rcTile, point)) {
            m_state.m_nSelectedTile = tile->m_nTileNo;
            return;
        }
    }
}

int FormEditor::CollectTileObjects()
{
    for (CTyleObject *tile : m_doc.m_tiles) {
        // The engine pointer is filled in before CollectMembers runs; one already set is kept.
        if (!tile->m_pEngine)
            tile->m_pEngine = &m_host;
        tile->CollectMembers();
    }
    return int(m_doc.m_tiles.size());
}

// The z-order commands in tile mode: 0 to front, 1 to back, 2 forward one,
// 3 backward one. False outside tile mode (the objects are reordered).
bool FormEditor::tileOrderCommand(int command)
{
    if (!m_state.m_bTileEditMode)
        return false;
    int &selected = m_state.m_nSelectedTile;
    if (!m_doc.options.m_bTileMode || selected < 0) {
        selected = -1;
        if (m_doc.m_pView)
            m_doc.m_pView->InvalidateAll();
        // True here means the command was consumed, so the caller does not reorder objects
        // instead.
        return true;
    }
    const int a = selected;
    const int n = int(m_doc.m_tiles.size());
    auto orderOf = [&](int order) -> CTyleObject * {
        for (CTyleObject *tile : m_doc.m_tiles) {
            if (tile->m_nTileNo == order)
                return tile;
        }
        return nullptr;
    };
    CTyleObject *tile = orderOf(a);
    if (!tile)
        return true;
    bool changed = false;
    switch (command) {
    case 0:
        // With four tiles and 1 picked, 2 and 3 become 1 and 2, and the picked tile takes 3.
        if (a < n - 1) {
            for (CTyleObject *other : m_doc.m_tiles) {
                if (other->m_nTileNo > a)
                    --other->m_nTileNo;
            }
            tile->m_nTileNo = n - 1;
            changed = true;
        }
        break;
    case 1:
        if (a > 0) {
            for (CTyleObject *other : m_doc.m_tiles) {
                if (other->m_nTileNo < a)
                    ++other->m_nTileNo;
            }
            tile->m_nTileNo = 0;
            changed = true;
        }
        break;
    case 2:
    case 3:
        // At either end no neighbour has the wanted number, so nothing changes.
        if (CTyleObject *other = orderOf(command == 2 ? a + 1 : a - 1)) {
            std::swap(tile->m_nTileNo, other->m_nTileNo);
            changed = true;
        }
        break;
    default: break;
    }
    // A command that changes nothing keeps the tile picked.
    if (!changed)
        return true;
    selected = -1;
    if (m_doc.m_pView) {
        m_doc.m_pView->InvalidateAll();
        m_doc.m_pView->SetModified();
    }
    return true;
}
