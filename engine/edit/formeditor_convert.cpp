// FormEditor: selected static texts and rectangles become text fields, so
// that fixed captions and drawn boxes can receive data by tag. The replaced
// objects are freed at once, so the undo history, whose entries may name
// them, is emptied with them.

#include "engine/edit/formeditor.h"

#include "engine/edit/edithost.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"

#include <algorithm>

namespace {

constexpr int kShapeRectangle = 1;
constexpr int kFrameBox = 1;

bool isRectangle(const CDrawObj *object)
{
    auto *line = dynamic_cast<const CLinePrntObj *>(object);
    return line && line->m_data.m_nShape == kShapeRectangle;
}

// A new field with every setting cleared; its font, colours and frame are
// filled in by the caller.
std::unique_ptr<CStrPrntObj> blankField(FormObjectOwner *owner)
{
    auto field = std::make_unique<CStrPrntObj>(owner);
    field->m_data = STR_PRNT_DATA{};
    return field;
}

void fromStatic(CStrPrntObj &field, const CStaticPrntObj &text)
{
    const STATIC_PRNT_DATA &s = text.m_data;
    STR_PRNT_DATA &d = field.m_data;
    d.m_rcPrint = s.m_rcPrint;
    d.m_pFont = s.m_pFont;
    d.m_nPageDisp = s.m_nPageDisp;
    d.m_nTablePos = s.m_nTablePos;
    d.m_nFrameKind = s.m_nFrameKind;
    d.m_nLineKind = s.m_nLineKind;
    d.m_nLineWidth = s.m_nLineWidth;
    d.m_nDispType = s.m_nDispType;
    d.m_nHAlign = s.m_nHAlign;
    d.m_nVAlign = s.m_nVAlign;
    d.m_bTags = s.m_bTags;
    d.m_nCrossDisp = s.m_nCrossDisp;
    d.m_nEvenCount = s.m_nEvenCount;
    d.m_nVertical = s.m_nVertical;
    d.m_nAngle = s.m_nAngle;
    d.m_crText = s.m_crText;
    d.m_crFrame = s.m_crFrame;
    d.m_crBack = s.m_crBack;
    d.m_nStyle = s.m_nStyle;
    // The field keeps both spacings in one value (line spacing × 1000 +
    // character spacing), which these two members make when it is written.
    d.m_nCharSpace = s.m_nCharSpace;
    d.m_nLineSpace = s.m_nLineSpace;
    field.m_rect = text.m_rect;
}

void fromRectangle(CStrPrntObj &field, const CLinePrntObj &box, FontRef fallbackRef)
{
    const LINE_PRNT_DATA &r = box.m_data;
    STR_PRNT_DATA &d = field.m_data;
    d.m_rcPrint = r.m_rcPrint;
    d.m_nPageDisp = r.m_nPageDisp;
    d.m_nTablePos = r.m_nTablePos;
    d.m_nCrossDisp = r.m_nCrossDisp;
    d.m_pFont = std::move(fallbackRef);
    d.m_crText = 0;
    d.m_nFrameKind = kFrameBox;
    d.m_nLineKind = r.m_nLineKind;
    if (r.m_nCornerSize == 0) {
        d.m_nLineWidth = r.m_nLineWidth;
        d.m_crFrame = r.m_crLine;
        d.m_crBack = r.m_crFill;
    } else {
        // The rounded rectangle stays and draws the frame.
        d.m_nLineWidth = 0;
        d.m_crFrame = kColorNotSet;
        d.m_crBack = kColorNotSet;
    }
    field.m_rect = box.m_rect;
}

} // namespace

QString FormEditor::ConvertQuestion()
{
    return QStringLiteral(u"スタティックオブジェクトをテキストに変換します。\n\n実行するとUndo情報はクリアされ"
                          u"ます。\n　また、プログラム再起動までこのメッセージは表示されません。");
}

bool FormEditor::CanConvertStaticsToText() const
{
    return std::any_of(m_state.m_selection.begin(), m_state.m_selection.end(),
                       [](const CDrawObj *object) {
                           return object->m_nPrintType == kPrintStatic || isRectangle(object);
                       });
}

int FormEditor::ConvertStaticsToText()
{
    const std::vector<CDrawObj *> selected = m_state.m_selection;
    int converted = 0;
    const FontRef fallback = m_doc.FontRefOf(m_doc.DefaultFont());
    for (CDrawObj *object : selected) {
        const bool isStatic = object->m_nPrintType == kPrintStatic;
        const bool rectangle = isRectangle(object);
        if ((!isStatic && !rectangle) || !m_doc.m_objects.contains(object))
            continue;
        std::unique_ptr<CStrPrntObj> field = blankField(&m_host);
        bool replaces = true;
        if (isStatic) {
            fromStatic(*field, *static_cast<CStaticPrntObj *>(object));
        } else {
            const auto &box = *static_cast<CLinePrntObj *>(object);
            fromRectangle(*field, box, fallback);
            replaces = box.m_data.m_nCornerSize == 0;
        }
        field->m_bTableAnchored = field->m_data.m_nTablePos != 0 ? 1 : 0;
        QString tag = QStringLiteral("Text");
        MakeUniqueTag(field.get(), tag, 0);
        field->m_data.m_strTag = tag;
        field->m_strSample = QLatin1Char('!') + tag + QStringLiteral("_02");
        field->FillSampleRows();
        CStrPrntObj *made = field.get();
        if (replaces) {
            const int place = m_doc.m_objects.indexOf(object);
            m_doc.m_objects.insertAt(size_t(place), field.release());
            // Lists that name the object name its field from now on.
            auto follow = [&](std::vector<CDrawObj *> &list) {
                std::replace(list.begin(), list.end(), object, static_cast<CDrawObj *>(made));
            };
            for (auto &group : m_doc.groups.m_groupSelect)
                follow(group);
            for (CTyleObject *tile : m_doc.m_tiles)
                follow(tile->m_members);
            follow(m_doc.locks.m_lockedObjects);
            m_state.m_selection.erase(
                std::remove(m_state.m_selection.begin(), m_state.m_selection.end(), object),
                m_state.m_selection.end());
            m_host.ForgetObject(*object);
            m_doc.m_objects.release(object);  // deletes it
        } else {
            m_doc.m_objects.push_back(field.release());
        }
        ++converted;
    }
    ClearUndoHistory();
    m_state.m_selection.clear();
    RefreshSelectionFrame();
    if (m_doc.m_pView) {
        m_doc.m_pView->SetModified();
        m_doc.m_pView->InvalidateAll();
    }
    return converted;
}
