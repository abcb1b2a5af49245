// CShowCtrl: the data-command setters that reach single objects by tag or by
// position, the settings the data reader follows, and the distributor entry
// points of the reader.

#include "engine/run/showctrl.h"

#include "engine/model/documentimages.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/run/enginetargets.h"
#include "engine/run/objectkinds.h"

#include <QStringList>

namespace {

// Copies the fields into an owned list, because the distributor's parse calls are handed a
// QStringList. The reserve keeps the appends from reallocating.
QStringList toList(DataFields fields)
{
    QStringList list;
    list.reserve(qsizetype(fields.size()));
    for (const QString &field : fields)
        list.append(field);
    return list;
}

} // namespace

// Builds a fresh copy of the reader's settings from the document, so a later change to the options
// shows only after another call. The int flags compared with 1 count as set for exactly 1; any
// other value reads as off.
DataReadSettings CShowCtrl::ReadSettings() const
{
    DataReadSettings s;
    const FormDocument &d = m_doc;
    s.keepBlanks = d.options.m_bCsvTrim == 1;
    s.doubledQuotes = d.options.m_bDoubleQuote == 1;
    s.textDataType = d.options.m_nTextDataType;
    s.skipSpace = d.options.m_nSkipSpace;
    s.layoutMode = d.layout.m_nSheetType;
    s.controlFormType = d.control.m_nCtrlFormType;
    s.controlFormSkipCount = d.control.m_nSkipData;
    s.additionalCsvCount = d.data.m_nAddCsvCount;
    s.hasDistributeHeader = !d.data.m_strDistHeader.isEmpty();
    s.headingLineCount = d.data.m_nDistSkipLines;
    s.sortKeys = d.data.m_nDistTriples;
    s.reshapeMode = d.data.m_nDistMode;
    // The order of m_nDistModeValues matters: 0 is the group start, 1 the group end, 2 the
    // repetition limit.
    s.groupStart = d.data.m_nDistModeValues[0];
    s.groupEnd = d.data.m_nDistModeValues[1];
    s.maxRepetitions = d.data.m_nDistModeValues[2];
    s.reshapeBreaks = d.data.m_nDistModeBreaks;
    s.stickerColumns = d.layout.m_nStickerCols;
    s.stickerRows = d.layout.m_nStickerRows;
    s.stickerColumnFirst = d.layout.m_nStickerOrder == 1;
    return s;
}

// FindSubDataTarget: with the grids (showctrl_grids.cpp).

imagepath::ImageFolders CShowCtrl::ImageFolders() const
{
    return ImageFoldersOf(m_doc);
}

// The length check comes first, so a header that is too long shows a message and returns 0 with
// the cache and the distributor untouched. Exactly kMaxDistributeHeaderLines fields still pass.
int CShowCtrl::ParseDistributeHeader(DataFields fields, const std::array<int, 4> &breaks,
                                     const std::array<int, 4> &slides)
{
    if (fields.size() > size_t(kMaxDistributeHeaderLines)) {
        ShowMessage(DistributeHeaderTooLongMessage());
        return 0;
    }
    EngineTargets targets(*this);
    // Cached tag targets are dropped before the distributor runs, so later SetTagData calls look
    // their tags up afresh.
    m_feedCache.Forget();
    return m_doc.data.m_distributor.ParseDistributeHeader(toList(fields), breaks, slides,
                                                           targets);
}

// Keeps the same limit as ParseDistributeHeader but returns 0 without a message.
int CShowCtrl::ParseTagList(DataFields fields)
{
    if (fields.size() > size_t(kMaxDistributeHeaderLines))
        return 0;
    EngineTargets targets(*this);
    m_feedCache.Forget();
    return m_doc.data.m_distributor.ParseTagList(toList(fields), targets);
}

// Takes its input from the document's m_dbFields instead of from the reader, and applies no length
// limit here.
int CShowCtrl::BuildDistributeListsFromForm()
{
    EngineTargets targets(*this);
    m_feedCache.Forget();
    return m_doc.data.m_distributor.BuildDistributeListsFromForm(m_doc.data.m_dbFields, targets);
}

// ---- objects by tag or position

int CShowCtrl::SetTagData(const QString &tag, QString value, int flag)
{
    if (tag.isEmpty())
        return 0;
    // pInfo is shared by the setters, so layout and row are refreshed before it is passed on;
    // otherwise the value would be added with the position of an earlier call.
    pInfo.nLayout = m_doc.layout.m_nSheetType;
    pInfo.nDataRow = m_nRecordCounter;
    const FeedCache::TagTarget &target =
        m_feedCache.TargetOf(tag, m_doc.m_objects, m_doc.m_dataObjects);
    CDrawObj *object = target.object;
    const ObjectKindDescriptor *kind = target.kind;
    CDataObj *dataObject = target.dataObject;
    // A drawn object wins over a data object with the same tag. The cache must supply a kind with
    // addRowValue alongside the object, since neither is checked here.
    if (object) {
        if (kind->addRowValue(*object, m_rowValues, 0, std::move(value), pInfo, flag))
            m_bRecordOpen = 1;
        // Set even when addRowValue returned zero; only m_bRecordOpen depends on that result.
        object->m_bDataReceived = 1;
    } else if (dataObject) {
        if (dataObject->AddRowValue(m_rowValues, value, pInfo))
            m_bRecordOpen = 1;
        dataObject->m_bDataReceived = 1;
    } else {
        return 0;
    }
    m_bHasData = 1;
    return 1;
}

namespace {

// The first object of the print type whose tag equals `tag`, or null.
CDrawObj *firstTagged(const OwnedList<CDrawObj> &objects, int printType, const QString &tag,
                      const ObjectKindDescriptor **kindOut)
{
    // Without this test an empty tag would match the first object whose own tag is empty.
    if (tag.isEmpty())
        return nullptr;
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    for (CDrawObj *object : objects) {
        if (object->m_nPrintType != printType)
            continue;
        const ObjectKindDescriptor *kind = kinds.Find(object);
        // Requiring addRowValue here lets storeByTag call it unchecked. kindOut is written only on
        // a match, so callers test the returned object first.
        if (kind && kind->dataTag && kind->addRowValue && kind->dataTag(*object) == tag) {
            *kindOut = kind;
            return object;
        }
    }
    return nullptr;
}

} // namespace

namespace {

// Searches the object list directly instead of using the cache. Unlike SetTagData, it ignores
// addRowValue's result and opens the record whenever an object is found.
int storeByTag(CShowCtrl &engine, int printType, int part, const QString &tag,
               const QString &value)
{
    const ObjectKindDescriptor *kind = nullptr;
    CDrawObj *object = firstTagged(engine.m_doc.m_objects, printType, tag, &kind);
    if (!object)
        return 0;
    engine.pInfo.nLayout = engine.m_doc.layout.m_nSheetType;
    engine.pInfo.nDataRow = engine.m_nRecordCounter;
    kind->addRowValue(*object, engine.m_rowValues, part, value, engine.pInfo, 0);
    object->m_bDataReceived = 1;
    engine.m_bRecordOpen = 1;
    engine.m_bHasData = 1;
    return 1;
}

} // namespace

int CShowCtrl::SetTextDataByTag(const QString &tag, const QString &text)
{
    return storeByTag(*this, kPrintText, 0, tag, text);
}

int CShowCtrl::SetBitmapDataByTag(const QString &tag, const QString &name)
{
    return storeByTag(*this, kPrintBitmap, 0, tag, name);
}

int CShowCtrl::SetBarcodeDataByTag(const QString &tag, const QString &data)
{
    return storeByTag(*this, kPrintBarcode, 0, tag, data);
}

int CShowCtrl::SetStampDataByTag(const QString &tag, int kind, const QString &text)
{
    // The stamp kind doubles as the part number given to addRowValue, where the other tag setters
    // pass 0.
    if (kind != 1 && kind != 2)
        return 0;
    return storeByTag(*this, kPrintStamp, kind, tag, text);
}

int CShowCtrl::SetTextDataAt(int index, const QString &text)
{
    if (index < 0)
        return 0;
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    int n = 0;
    for (CDrawObj *object : m_doc.m_objects) {
        // The count advances only for text objects, because || skips n++ for other types. With
        // bitmap, text, text and index 1, the bitmap leaves n at 0, the first text compares 0, and
        // the second compares 1 and is chosen.
        if (object->m_nPrintType != kPrintText || n++ != index)
            continue;
        const ObjectKindDescriptor *kind = kinds.Find(object);
        if (!kind || !kind->addRowValue)
            return 0;
        pInfo.nLayout = m_doc.layout.m_nSheetType;
        pInfo.nDataRow = m_nRecordCounter;
        if (kind->addRowValue(*object, m_rowValues, 0, text, pInfo, 0))
            m_bRecordOpen = 1;
        object->m_bDataReceived = 1;
        m_bHasData = 1;
        return 1;
    }
    return 0;
}

void CShowCtrl::ClearTagValues(const QString &tag)
{
    if (tag.isEmpty())
        return;
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    for (CDrawObj *object : m_doc.m_objects) {
        const ObjectKindDescriptor *kind = kinds.Find(object);
        // dataTag is called on the strength of tagData alone, so a kind with nonzero tagData must
        // supply it.
        if (kind && kind->tagData != 0 && kind->dataTag(*object) == tag) {
            if (kind->clearRun)
                kind->clearRun(*object);
            if (kind->clearRows)
                kind->clearRows(*object, m_rowValues);
            // The first match with a clear hook ends the search; a match with neither hook lets it
            // go on to later objects.
            if (kind->clearRun || kind->clearRows)
                return;
        }
    }
}

// Charts: showctrl_charts.cpp; tables: showctrl_table.cpp; grids: showctrl_grids.cpp.
