#pragma once
// Small records of a form that the engine keeps and the form file fills: the
// ladder groups, the control-form list and the moves of grouped selections. The run logic that gives them meaning grows around them.

#include "platform/wintypes.h"

#include <QString>

#include <array>

// One ladder group: its header and footer bands (0.01 mm), its flags and the
// tags whose change breaks the group.
class CRaderGroup {
public:
    static constexpr int kMaxBreakTags = 8;

    int m_nHeaderHeight = 0;
    int m_nFooterHeight = 0;
    int m_bPageBreak = 0;       // page break after the group's break
    int m_bHeaderEachPage = 0;  // header at the top of each page
    int m_bFooterFirst = 0;     // footer before the detail footer
    std::array<QString, kMaxBreakTags> m_strBreakTags;
    int m_nBreakTagCount = 0;   // non-empty tags before the first empty one
    int m_nHeaderBottom = 0;    // computed by CShowCtrl::LayoutLadderGroups
    int m_nFooterTop = 0;

    friend bool operator==(const CRaderGroup &, const CRaderGroup &) = default;
};

// One entry of a control form's form list.
struct CTRLFORM {
    // The entry's option number (the third value of its "$FormList" line):
    // 0, 1 single sheet, 2 single sheet printing one page; -1 when absent.
    int kind = -1;
    QString data;      // switch value or sequence number
    QString formFile;
    friend bool operator==(const CTRLFORM &, const CTRLFORM &) = default;
};

// A grouped-selection slot with the bounding rectangle of its members.
struct GRPMOVEINFO {
    int slot = 0;
    RECT rect{};
};
