#pragma once
// What the engine works out for the form it holds while that form is open:
// the records fed so far, the pages counted, the values the run gave the
// objects, the feeding keys, the test-data source. CShowCtrl holds it as a
// base, so that opening another form replaces all of it by assignment from
// a default-constructed value: a field added here later cannot be forgotten.
// What a host sets (output folder, trust, messages) and what an output run
// sets around its drawing (printing, preview, clip) are not here.

#include "engine/data/dataengine.h"
#include "engine/model/drawmarks.h"
#include "engine/model/pagerecords.h"
#include "engine/model/printinfo.h"
#include "engine/model/rowvalues.h"
#include "engine/run/recordmarks.h"

#include <QString>

#include <array>
#include <vector>

// The leading rows of a data set kept apart from its records: the heading
// rows of the main data, the rows of a sub data set (its sub-CSV table).
struct FixedRows {
    std::vector<std::vector<QString>> rows;
    int widest = 0;
    int count() const { return int(rows.size()); }
    QString cell(int row, int column) const;
};

struct FormRunState {
    static constexpr int kDataSets = 6;          // 0 the main data, 1-5 the sub data sets

    // ---- data state of the run
    int m_nRecordCounter = 0;         // records of the run
    int m_bRecordOpen = 0;            // the current record already holds data
    int m_nDesignRecordCounter = 0;
    // The run's main data were read (a data file, the test data, a database):
    // its output shows the records they gave, no sample records.
    int m_bDataRun = 0;
    int m_nDistRecordCounter = 0;
    int m_nDistRecordCounter2 = 0;
    int m_nLoadedTableRecords = 0;    // records loaded into the table or cross table
    int m_bCrossCutTold = 0;          // a cross-table record was cut to its fields

    // ---- pages
    PrintInfo pInfo;
    // What the drawers marked per object on the page drawn last; the objects
    // themselves stay as the form states them.
    DrawMarks m_drawMarks;
    // The values the run gave the data-bound objects, row by row; an object
    // the run has not touched shows its own sample rows.
    RowValues m_rowValues;
    // One mark per record of the run: bits 0-7 the ladder groups that break
    // before the record, kMarkPageBreak a new page or sheet. Kept apart so that
    // the eighth group breaks without starting a page.
    RecordMarks m_recordMarks;
    int m_nTotalPages = 0;
    int m_nCurrentPage = 0;
    int m_nLastPageDrawn = 0;
    int m_nPageKind = 1;
    int m_nLadderPageCount = 0;
    int m_nStartingPage = -999;
    // Depth (0.1 mm) below the table's end that the tallest grid printed
    // after the table on the last page reaches; 0 when there is none.
    int m_nGridPageCountMax = 0;
    // The same for the grids kept inside the table's frame at its end: the
    // room the table's last page leaves for them.
    int m_nGridReserve = 0;
    int m_nSheetPitch = 0;           // pitch of the pages of a sheet, 0.1 mm
    // Sticker sheets of the run, or the pages printed side by side on each
    // sheet when several pages share one (pages per sheet above 0).
    std::vector<SEELPAGEINFO> m_sheets;
    // The ladder pages of the run and their rows.
    std::vector<CLaderPage> m_ladderPages;
    int m_nLadderPitch = 0;          // detail row pitch, 0.01 mm (negative: rows go down)
    int m_nLadderRowsPerPage = 0;
    int m_bBreakPage = 0;            // the page drawn starts a break unit
    int m_bPreviousBreakPage = 0;    // the page before it did
    // A ladder group shows its header on the pages it continues on.
    int m_bGroupHeaderDisplay = 0;
    // The sheet's index in the row page a cross-tab output draws; -1 none.
    int m_nCrossTablePage = -1;

    // ---- run flags
    int m_bLayoutChanged = 0;
    int m_bDataReloadNeeded = 0;
    int m_bDrawnOnce = 0;

    // ---- record feeding
    // What the data read found (headings, column kinds, output choices of
    // its command lines, a control form's lines) and the run's filter.
    DataRunState m_runState;
    std::array<FixedRows, kDataSets> m_fixedRows;
    QString m_strBreakKey;
    QString m_strSlideKey;
    QString m_strDbKey;
    QString m_strDbSlideKey;
    int m_nDbRecordCounter = 0;
    std::vector<QString> m_previousRecord;      // what the record filter reads as "before"
    std::vector<int> m_columnMapping;           // 1-based source columns, for the next record
    int m_bHasData = 0;
    int m_bFilterErrorShown = 0;
    QString m_strFilterChecked;                 // the filter text last read for mistakes
    // Ladder groups: the break-tag values of the last record, per group in list order.
    std::vector<std::array<QString, 8>> m_groupValues;

    // ---- the designer's test data
    // The form's source of test data (TestDataKind); read from the form's
    // ".inf" file while 0.
    int m_nTestDataKind = 0;
};
