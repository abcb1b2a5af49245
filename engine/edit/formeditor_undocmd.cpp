// FormEditor: the Undo command and the questions of the dialog markers.

#include "engine/edit/formeditor.h"

#include "engine/edit/undoasker.h"
#include "engine/model/designhost.h"
#include "engine/model/drawobj.h"
#include "engine/model/formdocument.h"

namespace {

constexpr int kMarkerPropertySheet = 100;

} // namespace

// A kind without a case gives an empty name; UndoMarkerQuestion then asks its question with no
// object name in front.
QString UndoKindName(int objectKind)
{
    switch (objectKind) {
    case kKindLine: return QStringLiteral("線");
    case kKindRect: return QStringLiteral("四角");
    case kKindRoundRect: return QStringLiteral("角丸四角");
    case kKindEllipse: return QStringLiteral("楕円");
    case kKindPolyLine: return QStringLiteral("自由線");
    case kKindPage: return QStringLiteral("ページ");
    case kKindBitmap: return QStringLiteral("画像");
    case kKindStatic: return QStringLiteral("スタティック");
    case kKindText: return QStringLiteral("テキスト");
    case kKindBarcode: return QStringLiteral("バーコード");
    case kKindGrid: return QStringLiteral("グリッド");
    case kKindTable: return QStringLiteral("テーブル");
    case kKindChart: return QStringLiteral("グラフ");
    default: return QString();
    }
}

// Marker 100 names the object whose property sheet was confirmed, and the other markers take their
// dialog's name from a table. UndoLastStep passes the text to the asker before it removes the
// marker.
QString UndoMarkerQuestion(int kind, const CDrawObj *object)
{
    if (kind == kMarkerPropertySheet) {
        const QString name = object ? UndoKindName(object->m_nObjectKind) : QString();
        return name + QStringLiteral("　プロパティダイアログでセットしたデータをＵＮＤＯで戻してよいですか？");
    }
    // Position is the key: the entry for marker k stands at k - 101, so 103 reads index 2. An
    // entry inserted in the middle would shift the question of every later marker.
    static const char16_t *const kDialogs[] = {
        u"フォントリスト",        // 101
        u"用紙設定",              // 102
        u"シールタイプ設定",      // 103
        u"ラダータイプ設定",      // 104
        u"ラダーグループ設定",    // 105
        u"データオブジェクト設定", // 106
        u"データベース設定",      // 107
        u"ディストリビュータ設定", // 108
        u"DBとの繋ぎ設定",        // 109
        u"複数選択",              // 110
        u"ファイル出力設定",      // 111
        u"データ形式設定",        // 112
        u"格子設定",              // 113
    };
    const int index = kind - kMarkerPropertySheet - 1;
    // A marker below 101 or past the table's end gets an empty question instead of a read outside
    // the array.
    if (index < 0 || index >= int(std::size(kDialogs)))
        return QString();
    return QString::fromUtf16(kDialogs[index])
        + QStringLiteral("でセットしたデータをUNDOで戻してよいですか？");
}

// A false answer makes UndoLastStep stop at once and leave the marker in the history.
bool DesignHostUndoAsker::ConfirmUndo(const QString &question)
{
    return m_host.AskQuestion(QStringLiteral("UNDO"), question, QuestionButtons::YesNo);
}

int FormEditor::UndoCommand(int drawShape, UndoAsker *asker, ViewUndoRecorder *viewRecorder)
{
    // A free line may be under construction: its points are not recorded yet.
    if (drawShape == kDrawShapeFreeLine)
        return 0;
    // Confirmed markers are not counted, so 0 can also mean that a step holding nothing but its
    // marker was removed. A refusal can come after some entries were already undone, which is why
    // the refresh below does not depend on the result.
    const int undone = UndoLastStep(asker, viewRecorder);
    RefreshSelectionFrame();
    if (m_doc.m_pView)
        m_doc.m_pView->InvalidateAll();
    return undone;
}

bool FormEditor::CanUndo() const
{
    // This looks at the history alone: UndoCommand can still return 0 after a true here, while a
    // free line is drawn or when the user answers No.
    return !m_doc.m_undoHistory.entries.empty();
}
