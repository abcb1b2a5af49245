/*
 * Builds the round trip that form tests run on: fixture text is written to disk as a plain or
 * packed form, read into a fresh engine, and two engines are then compared setting by setting. The
 * read hands back the engine together with the diagnostics it reports to, so one object owns both
 * for the length of a test. Comparison works on values and on positions in lists, because two
 * engines hold different object and font pointers for the same form. Mismatched settings are
 * reported one after the other, while a mismatched list size ends the comparison.
 */
#pragma once
// Helpers of the form-file tests: fixtures are UTF-8 texts under
// tests/data/forms, stored for a test as a plain Shift-JIS form or as a
// packed form, read into an engine and compared field by field.

#include "engine/model/printobjs.h"
#include "engine/base/printpassword.h"
#include "engine/base/textfile.h"
#include "engine/grid/gridblock.h"
#include "engine/run/showctrl.h"
#include "platform/codepage.h"
#include "platform/dc/gdiobjects.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace formtest {

// A fixture that cannot be opened gives an empty string, the same as an empty file, so a test that
// must have its text should check for that before using it.
inline QString fixtureText(const QString &name)
{
    QFile file(testsupport::DataPath("/forms/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// A plain form file as the old editor writes it: Shift-JIS with CR LF.
inline bool writePlainForm(const QString &path, QString text)
{
    // Line ends are first folded to a bare LF. Without this step a text that already has CR LF
    // would come out of the next replacement as CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    QFile file(path);
    // QFile::write returns -1 on failure, so zero or more bytes count as success and an empty text
    // still makes a valid, empty file. The destructor closes the file when the function returns.
    return file.open(QIODevice::WriteOnly)
           && file.write(platform::encodeText(text, platform::TextCode::ShiftJis)) >= 0;
}

// The whole text goes out in a single WriteLine call, inner line breaks included. The steps are
// chained, so a failed open skips the write, and the result is true only if closing succeeds as
// well.
inline bool writePackedForm(const QString &path, const QString &text)
{
    CTextFile file;
    file.m_nLineEnd = 0;
    return file.Open(path, "w", CTextFile::kOptionPacked + CTextFile::kCodeUtf8)
           && file.WriteLine(text) && file.Close();
}

// Joins what ReadLine delivers without putting anything between the pieces, so the result suits
// searches for a section name better than counting lines. A file that cannot be opened gives an
// empty string.
inline QString unpackForm(const QString &path)
{
    CTextFile file;
    if (!file.Open(path, "r", CTextFile::kOptionPacked + CTextFile::kCodeUtf8))
        return {};
    QString text, line;
    while (file.ReadLine(line))
        text += line;
    file.Close();
    return text;
}

struct ReadResult {
    // Declared first so that it outlives the engine that reports to it.
    CollectingDiagnostics diagnostics;
    std::unique_ptr<CShowCtrl> engine = std::make_unique<CShowCtrl>();
    int result = 0;
    QStringList messages;  // the engine's messages, as its host would show them
};

// Reads the form whatever state the file is in and leaves the judgement to the caller: the
// engine's return value is kept in result and is not asserted here.
inline std::unique_ptr<ReadResult> readForm(const QString &path)
{
    // The record is made on the heap because the engine keeps a plain pointer to its diagnostics
    // member. Moving the unique_ptr to the caller leaves the record at its address, so that
    // pointer stays valid.
    auto read = std::make_unique<ReadResult>();
    ReadResult *r = read.get();
    r->engine->m_pDiagnostics = &r->diagnostics;
    r->result = r->engine->ReadFormFile(path, nullptr, 0);
    for (const Diagnostic &d : r->diagnostics.items) {
        // Only diagnostics with the code "message" are copied to messages. The others can still be
        // found in diagnostics.items.
        if (d.code == QStringLiteral("message"))
            r->messages.append(d.text);
    }
    // Set by hand after the read, and also when the read failed, so a test that cares about
    // success must look at result and not at m_bFormLoaded.
    r->engine->m_doc.header.m_bFormLoaded = 1;
    r->engine->m_doc.header.m_strFormPath = path;
    return read;
}

// Compares only the seven listed attributes, so fonts that differ in width or quality, for
// example, still count as the same. Both pointers must be valid.
inline bool sameFont(const CFont *a, const CFont *b)
{
    LOGFONT la, lb;
    a->GetLogFont(&la);
    b->GetLogFont(&lb);
    // fromUtf16 without a length stops at the terminating zero, so whatever lies behind it in the
    // fixed-size name buffers does not affect the result.
    return la.lfHeight == lb.lfHeight && la.lfWeight == lb.lfWeight
           && la.lfItalic == lb.lfItalic && la.lfUnderline == lb.lfUnderline
           && la.lfStrikeOut == lb.lfStrikeOut && la.lfCharSet == lb.lfCharSet
           && QString::fromUtf16(la.lfFaceName) == QString::fromUtf16(lb.lfFaceName);
}

// Turns object pointers into positions in the engine's object list, so that lists from two engines
// can be compared. With objects A, B, C the list {C, A} gives {2, 0}; an object the engine does
// not hold gives -1. The order of the list is kept and therefore matters.
template <class List>
std::vector<int> placesIn(const CShowCtrl &e, const List &objects)
{
    std::vector<int> places;
    for (const CDrawObj *o : objects) {
        const auto it = std::find(e.m_doc.m_objects.begin(), e.m_doc.m_objects.end(), o);
        places.push_back(it == e.m_doc.m_objects.end() ? -1 : int(it - e.m_doc.m_objects.begin()));
    }
    return places;
}

// Every setting the form file carries, the fonts and the objects. With
// `typedPasswords`, `a` may hold passwords as typed and `b` their verifiers.
inline void expectSameForm(const CShowCtrl &a, const CShowCtrl &b, bool typedPasswords = false)
{
// Prints the member path with a failure. EXPECT and not ASSERT is used so that one run shows every
// setting that differs.
#define SAME(field) EXPECT_EQ(a.field, b.field) << #field
    SAME(m_doc.header.m_szFormVersion);
    SAME(m_doc.header.m_nEditUserVersion);
    SAME(m_doc.paper.m_szPaperName);
    SAME(m_doc.paper.m_nOrientation);
    SAME(m_doc.paper.m_nPaperHeight);
    SAME(m_doc.paper.m_nPaperWidth);
    SAME(m_doc.paper.m_bShrinkOnPrint);
    SAME(m_doc.paper.m_clrPaper);
    SAME(m_doc.paper.m_nPaperFillArea);
    SAME(m_doc.paper.m_nFirstPageNumber);
    SAME(m_doc.paper.m_nTemplateShow);
    SAME(m_doc.paper.m_nFoldCount);
    SAME(m_doc.paper.m_nFoldMargin);
    SAME(m_doc.paper.m_nFoldPitch);
    SAME(m_doc.paper.m_nLabelShape);
    SAME(m_doc.paper.m_nLabelCorner);
    SAME(m_doc.paper.m_nLabelLeft);
    SAME(m_doc.paper.m_nLabelTop);
    SAME(m_doc.paper.m_nLabelHeight);
    SAME(m_doc.paper.m_nLabelWidth);
    SAME(m_doc.layout.m_nSheetType);
    SAME(m_doc.layout.m_nStickerCols);
    SAME(m_doc.layout.m_nStickerRows);
    SAME(m_doc.layout.m_nStickerWidth);
    SAME(m_doc.layout.m_nStickerHeight);
    SAME(m_doc.layout.m_nStickerStartY);
    SAME(m_doc.layout.m_nStickerStartX);
    SAME(m_doc.layout.m_nStickerOrder);
    SAME(m_doc.layout.m_nStickerCountColumn);
    SAME(m_doc.layout.m_nLadderValues);
    SAME(m_doc.layout.m_bLadderStripe);
    SAME(m_doc.layout.m_clrLadderStripe);
    SAME(m_doc.layout.m_bLadderStripeStart);
    SAME(m_doc.layout.m_bLadderT);
    SAME(m_doc.layout.m_nCrossWidth);
    SAME(m_doc.layout.m_nCrossSubWidth);
    SAME(m_doc.layout.m_bTblHedCr);
    SAME(m_doc.layout.m_bTblCrSpool);
    SAME(m_doc.locks.m_bFormLock);
    SAME(m_doc.underlay.m_strTemplateFile);
    SAME(m_doc.underlay.m_bTemplateEnabled);
    SAME(m_doc.underlay.m_nTemplateOffsetX);
    SAME(m_doc.underlay.m_nTemplateOffsetY);
    SAME(m_doc.underlay.m_nOemLogoMode);
    SAME(m_doc.underlay.m_strOemLogo);
    SAME(m_doc.options.m_bCsvOut);
    SAME(m_doc.options.m_bSpoolSep);
    SAME(m_doc.options.m_bCache);
    SAME(m_doc.options.m_nPrintPhase);
    SAME(m_doc.options.m_nPrintCopies);
    SAME(m_doc.options.m_strPrintDevice);
    SAME(m_doc.options.m_nPrintDefaultSource);
    SAME(m_doc.options.m_bCsvTrim);
    SAME(m_doc.options.m_bDbTrim);
    SAME(m_doc.options.m_bDoubleQuote);
    SAME(m_doc.options.m_nTextDataType);
    SAME(m_doc.options.m_nSkipSpace);
    SAME(m_doc.options.m_bDisableLockUpdate);
    SAME(m_doc.options.m_bDrawLineNew);
    SAME(m_doc.options.m_bLadderHeightError);
    SAME(m_doc.options.m_bMacroRecursion);
    SAME(m_doc.options.m_bZipBarcodeRectFit);
    SAME(m_doc.options.m_nUpdateFontCharset);
    SAME(m_doc.options.m_bFontSizeOriented);
    SAME(m_doc.data.m_strDistHeader);
    SAME(m_doc.data.m_strDistSetting);
    SAME(m_doc.data.m_strDistText);
    SAME(m_doc.data.m_nDistBreak);
    SAME(m_doc.data.m_nDistSlide);
    SAME(m_doc.data.m_nDbBreak);
    SAME(m_doc.data.m_nDbSlide);
    SAME(m_doc.data.m_nDistSkipLines);
    SAME(m_doc.data.m_bDistTitleRows);
    SAME(m_doc.data.m_bDistTagData);
    SAME(m_doc.data.m_nDistTagColumn);
    SAME(m_doc.data.m_nDistValueColumn);
    SAME(m_doc.data.m_nDistTriples);
    SAME(m_doc.data.m_nDistMode);
    SAME(m_doc.data.m_nDistModeValues);
    SAME(m_doc.data.m_nDistModeBreaks);
    SAME(m_doc.data.m_bDistTopForm);
    SAME(m_doc.data.m_nAddCsvCount);
    SAME(m_doc.data.m_nAddCsvS);
    SAME(m_doc.data.m_nAddCsvT);
    SAME(m_doc.data.m_strConnect);
    SAME(m_doc.data.m_strSql);
    SAME(m_doc.data.m_strWhere);
    SAME(m_doc.data.m_bConnectInQva);
    SAME(m_doc.data.m_bRearrangeCsv);
    SAME(m_doc.output.m_excelConv);
    SAME(m_doc.output.m_excelOptionValues);
    SAME(m_doc.output.m_excelOptionTexts);
    SAME(m_doc.output.m_htmlConv);
    SAME(m_doc.control.m_nCtrlFormType);
    SAME(m_doc.control.m_nSkipData);
    SAME(m_doc.control.m_strExcelTmpName);
    SAME(m_doc.control.m_strXslTmpOperatPath);
    SAME(m_doc.control.m_strXslTmpSheetIdx);
    SAME(m_doc.imageList.m_nImageCount);
    SAME(m_doc.imageList.m_strImageFolder);
    SAME(m_doc.imageList.m_strImageFolder2);
    SAME(m_doc.imageList.m_imageIds);
    SAME(m_doc.imageList.m_imageFiles);
    SAME(m_doc.options.m_bTileMode);
    SAME(m_doc.groups.m_nGroupSelectCount);
    SAME(m_doc.header.m_bUnsupportedContent);
#undef SAME
    EXPECT_TRUE(a.m_doc.options.m_snapGrid == b.m_doc.options.m_snapGrid);
    if (typedPasswords) {
        // Pointers to members let the same check run for both passwords. CheckFormPassword takes
        // the stored verifier first and the typed password second, so a must be the engine with
        // the typed ones.
        for (auto field : {&LockSettings::m_strPrintPassword, &LockSettings::m_strSelectLockPassword}) {
            const QString &typed = a.m_doc.locks.*field;
            const QString &stored = b.m_doc.locks.*field;
            if (typed.isEmpty())
                EXPECT_TRUE(stored.isEmpty());
            else
                EXPECT_TRUE(CheckFormPassword(stored, typed));
        }
    } else {
        EXPECT_EQ(a.m_doc.locks.m_strPrintPassword, b.m_doc.locks.m_strPrintPassword);
        EXPECT_EQ(a.m_doc.locks.m_strSelectLockPassword, b.m_doc.locks.m_strSelectLockPassword);
    }
    // The sizes are asserted before each indexed loop: on a mismatch this function returns at
    // once, which keeps the index within both lists. Only this helper ends; the calling test goes
    // on.
    ASSERT_EQ(a.m_doc.data.m_dbFields.size(), b.m_doc.data.m_dbFields.size());
    for (size_t i = 0; i < a.m_doc.data.m_dbFields.size(); ++i) {
        EXPECT_EQ(a.m_doc.data.m_dbFields[i].m_strName, b.m_doc.data.m_dbFields[i].m_strName);
        EXPECT_EQ(a.m_doc.data.m_dbFields[i].m_tags, b.m_doc.data.m_dbFields[i].m_tags);
    }
    ASSERT_EQ(a.m_doc.layout.m_ladderGroups.size(), b.m_doc.layout.m_ladderGroups.size());
    for (size_t i = 0; i < a.m_doc.layout.m_ladderGroups.size(); ++i)
        EXPECT_TRUE(*a.m_doc.layout.m_ladderGroups[i] == *b.m_doc.layout.m_ladderGroups[i]) << "ladder group " << i;

    // Fonts are compared by index, so the same fonts in a different order count as a difference.
    ASSERT_EQ(a.FontCount(), b.FontCount());
    for (int i = 0; i < a.FontCount(); ++i)
        EXPECT_TRUE(sameFont(a.FontAt(i), b.FontAt(i))) << "font " << i;

    ASSERT_EQ(a.m_doc.m_objects.size(), b.m_doc.m_objects.size());
    for (size_t i = 0; i < a.m_doc.m_objects.size(); ++i) {
        // Grids compare by the blocks they write.
        const auto *gridA = dynamic_cast<const CGridObj *>(a.m_doc.m_objects[i]);
        const auto *gridB = dynamic_cast<const CGridObj *>(b.m_doc.m_objects[i]);
        // Both sides must be grids to take this path. If only one is, the pair goes on to the
        // general comparison below.
        if (gridA && gridB) {
            QString blockA, blockB;
            // Each grid looks its fonts up in its own engine, so the blocks carry comparable
            // indexes although the font pointers differ.
            WriteGridBlock(blockA, *gridA, [&a](const CFont *f) { return a.FindFontIndex(f); });
            WriteGridBlock(blockB, *gridB, [&b](const CFont *f) { return b.FindFontIndex(f); });
            EXPECT_EQ(blockA, blockB) << "grid " << i;
            continue;
        }
        EXPECT_TRUE(SameObjectContent(*a.m_doc.m_objects[i], a, *b.m_doc.m_objects[i], b))
            << "object " << i << " of print type " << a.m_doc.m_objects[i]->m_nPrintType;
    }
    ASSERT_EQ(a.m_doc.m_dataObjects.size(), b.m_doc.m_dataObjects.size());
    for (size_t i = 0; i < a.m_doc.m_dataObjects.size(); ++i)
        EXPECT_EQ(a.m_doc.m_dataObjects[i]->m_data, b.m_doc.m_dataObjects[i]->m_data);
    ASSERT_EQ(a.m_doc.m_tiles.size(), b.m_doc.m_tiles.size());
    for (size_t i = 0; i < a.m_doc.m_tiles.size(); ++i) {
        EXPECT_EQ(a.m_doc.m_tiles[i]->m_nTileNo, b.m_doc.m_tiles[i]->m_nTileNo);
        EXPECT_EQ(a.m_doc.m_tiles[i]->m_rcTile, b.m_doc.m_tiles[i]->m_rcTile);
    }
    // Selections and locked objects are compared by position. The object lists were found to be
    // equal in length further up, so the same position means the counterpart object.
    for (int g = 0; g < CShowCtrl::kGroupSelectLists; ++g)
        EXPECT_EQ(placesIn(a, a.m_doc.groups.m_groupSelect[size_t(g)]), placesIn(b, b.m_doc.groups.m_groupSelect[size_t(g)]))
            << "group " << g;
    EXPECT_EQ(placesIn(a, a.m_doc.locks.m_lockedObjects), placesIn(b, b.m_doc.locks.m_lockedObjects));
}

} // namespace formtest
