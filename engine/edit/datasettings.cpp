/*
 * Carries data settings between the document and the plain values the dialogs work on. The read
 * functions copy out; the apply functions compare first and write only what differs or is
 * accepted. The read options and the text data type are assigned directly, while the CSV remake,
 * second-CSV and database changes are recorded for undo, each under one step. Refusals are decided
 * before a step is opened, so a refused call leaves both form and history as they were.
 */
#include "engine/edit/datasettings.h"

#include "engine/edit/formeditor.h"
#include "engine/model/distsettings.h"
#include "engine/model/formdocument.h"
#include "engine/model/undo.h"
#include "platform/rds.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace {

constexpr int kUndoDatabaseText = 20;
constexpr int kUndoAddCsv = 34;
constexpr int kUndoCsvRemake = 39;
constexpr int kCsvRemakeMarker = 112;
constexpr int kDatabaseMarker = 107;

// Records each changed value under one step.
class Writer {
public:
    // Holds references only, so the recorder and the history must outlive the writer.
    Writer(CUndoItem &recorder, UndoHistory &history, int kind)
        : m_recorder(recorder), m_history(history), m_kind(kind)
    {
    }
    void set(int &field, int value)
    {
        if (field == value)
            return;
        // Recorded before the assignment, because the recorder gets only the field's address and
        // must find the old value there. The field must therefore be a member of the form, not a
        // local copy.
        m_recorder.RecordInt(m_kind, &field, nullptr, step());
        field = value;
        changed = true;
    }
    void set(std::uint8_t &field, int value)
    {
        // Narrowed before comparing, so the test is made on the byte that would really be stored.
        if (field == std::uint8_t(value))
            return;
        m_recorder.RecordByte(m_kind, &field, nullptr, step());
        field = std::uint8_t(value);
        changed = true;
    }
    void set(QString &field, const QString &value)
    {
        if (field == value)
            return;
        m_recorder.RecordString(m_kind, &field, nullptr, step());
        field = value;
        changed = true;
    }
    // Asked for only when a value differs, so a dialog closed without changes requests no step
    // number.
    int step() { return m_history.DialogStep(); }
    bool changed = false;

private:
    CUndoItem &m_recorder;
    UndoHistory &m_history;
    int m_kind;
};

} // namespace

DataReadOptionValues ReadDataReadOptions(const FormDocument &doc)
{
    const FormOptions &o = doc.options;
    return {o.m_bCsvTrim, o.m_bDbTrim, o.m_bDoubleQuote, o.m_nSkipSpace};
}

int ApplyDataReadOptions(FormDocument &doc, const DataReadOptionValues &values)
{
    FormOptions &o = doc.options;
    if (ReadDataReadOptions(doc) == values)
        return 0;
    o.m_bCsvTrim = values.csvTrim;
    o.m_bDbTrim = values.dbTrim;
    o.m_bDoubleQuote = values.doubleQuote;
    o.m_nSkipSpace = values.skipSpace;
    return 1;
}

int ApplyTextDataType(FormDocument &doc, int code)
{
    if (code < 0 || code > 3 || doc.options.m_nTextDataType == code)
        return 0;
    doc.options.m_nTextDataType = code;
    return 1;
}

CsvRemakeValues ReadCsvRemakeValues(const FormDocument &doc)
{
    const DataSettings &d = doc.data;
    CsvRemakeValues v;
    v.selection = d.m_strDistText;
    v.printCountColumn = doc.layout.m_nStickerCountColumn;
    v.sortKeys = d.m_nDistTriples;
    v.mode = d.m_nDistMode;
    v.start = d.m_nDistModeValues[0];
    v.end = d.m_nDistModeValues[1];
    v.maximum = d.m_nDistModeValues[2];
    v.breaks = d.m_nDistModeBreaks;
    v.rearrange = d.m_bRearrangeCsv;
    return v;
}

CsvRemakeOutcome ApplyCsvRemakeValues(FormEditor &editor, FormDocument &doc,
                                      const CsvRemakeValues &v)
{
    DataSettings &d = doc.data;
    UndoHistory &history = doc.m_undoHistory;
    CsvRemakeOutcome outcome;
    // This value and the packing array are taken before any write; the outcome compares them with
    // the form afterwards.
    const int before = d.m_bRearrangeCsv;
    const std::array<int, 4> packing{d.m_nDistMode, d.m_nDistModeValues[0],
                                     d.m_nDistModeValues[1], d.m_nDistModeValues[2]};
    history.BeginDialog();
    // The read-edit settings are undone through the view's recorder.
    Writer w(editor.State().m_view.m_undo, history, kUndoCsvRemake);
    // The first text alone decides, and both texts then take the new selection.
    if (d.m_strDistText != v.selection) {
        w.set(d.m_strDistText, v.selection);
        w.set(d.m_strDistText2, v.selection);
    }
    w.set(doc.layout.m_nStickerCountColumn, v.printCountColumn);
    for (size_t i = 0; i < d.m_nDistTriples.size(); ++i)
        w.set(d.m_nDistTriples[i], v.sortKeys[i]);
    w.set(d.m_nDistMode, v.mode);
    w.set(d.m_nDistModeValues[0], v.start);
    w.set(d.m_nDistModeValues[1], v.end);
    w.set(d.m_nDistModeValues[2], v.maximum);
    for (size_t i = 0; i < d.m_nDistModeBreaks.size(); ++i)
        w.set(d.m_nDistModeBreaks[i], v.breaks[i]);
    w.set(d.m_bRearrangeCsv, v.rearrange);
    history.EndDialog(kCsvRemakeMarker);
    outcome.changed = w.changed;
    // Only a crossing between zero and non-zero is a switch; going from 1 to 2 would set neither
    // flag.
    outcome.rearrangeSwitchedOn = before == 0 && d.m_bRearrangeCsv != 0;
    outcome.rearrangeSwitchedOff = before != 0 && d.m_bRearrangeCsv == 0;
    outcome.packingChanged = packing != std::array<int, 4>{d.m_nDistMode, d.m_nDistModeValues[0],
                                                           d.m_nDistModeValues[1],
                                                           d.m_nDistModeValues[2]};
    return outcome;
}

int CurrentAddCsvType(const FormDocument &doc)
{
    // The count rules: below 1 there is no second file, whatever type byte is still stored.
    if (doc.data.m_nAddCsvCount < 1)
        return 2;
    return doc.data.m_nAddCsvT[0] == 1 ? 1 : 0;
}

bool SecondCsvBound(const FormDocument &doc)
{
    const QStringList lines = SplitDistributeText(doc.data.m_strDistHeader);
    // The search starts at the second character: "a.b" finds the dot at 1 and counts, ".b" gives
    // -1 and does not.
    return std::any_of(lines.begin(), lines.end(),
                       [](const QString &line) { return line.indexOf(u'.', 1) > 0; });
}

AddCsvTypeOutcome ApplyAddCsvType(FormEditor &editor, FormDocument &doc, int choice)
{
    AddCsvTypeOutcome outcome;
    const int current = CurrentAddCsvType(doc);
    // Leaving here on an equal choice means the code below always has something to change, which
    // is why it can report a change without checking.
    if (choice < 0 || choice > 2 || choice == current)
        return outcome;
    DataSettings &d = doc.data;
    if (choice == 2 && SecondCsvBound(doc)) {
        outcome.refusal = QStringLiteral("第二CSVﾌｧｲﾙがオブジェクトに連携されています。"
                                         "連携を解除した後、指定を解除してください");
        return outcome;
    }
    UndoStep step(doc.m_undoHistory);
    CUndoItem &undo = editor.State().m_undo;
    const auto set = [&](int &field, int value) {
        if (field != value) {
            undo.RecordInt(kUndoAddCsv, &field, nullptr, step.Number());
            field = value;
        }
    };
    // Switching off only zeroes the count; the type, the row count and the sort keys stay as they
    // are. Otherwise the count is raised to at least 1: 0 becomes 1, while 2 stays 2.
    if (choice == 2) {
        set(d.m_nAddCsvCount, 0);
    } else {
        set(d.m_nAddCsvCount, std::max(1, d.m_nAddCsvCount));
        set(d.m_nAddCsvS[0], choice == 1 ? 0 : 999);
        if (d.m_nAddCsvT[0] != std::uint8_t(choice)) {
            undo.RecordByte(kUndoAddCsv, &d.m_nAddCsvT[0], nullptr, step.Number());
            d.m_nAddCsvT[0] = std::uint8_t(choice);
        }
        // The first key's column decides whether a sort is set. If so, all the key values are
        // cleared under the same step, so one undo brings them back together with the file type.
        if (d.m_nDistTriples[0] != 0) {
            for (int &key : d.m_nDistTriples)
                set(key, 0);
            outcome.sortCleared = true;
        }
    }
    outcome.changed = true;
    return outcome;
}

DatabaseValues ReadDatabaseValues(const FormDocument &doc)
{
    DatabaseValues v;
    v.connect = doc.data.m_strConnect;
    v.sql = doc.data.m_strSql;
    v.where = doc.data.m_strWhere;
    for (const DBFIELD &field : doc.data.m_dbFields)
        v.fields << field.m_strName;
    return v;
}

QString TooManyDatabaseFieldsMessage()
{
    return QStringLiteral("フィールド数が多すぎます。設定しなおしてください。");
}

DatabaseOutcome ApplyDatabaseValues(FormEditor &editor, FormDocument &doc,
                                    const DatabaseValues &v)
{
    DatabaseOutcome outcome;
    // Exactly 2000 fields are still accepted.
    if (v.fields.size() > kMaxDatabaseFields) {
        outcome.refusal = TooManyDatabaseFieldsMessage();
        return outcome;
    }
    DataSettings &d = doc.data;
    UndoHistory &history = doc.m_undoHistory;
    // The dialog's writes share one step, which Undo asks about first.
    UndoDialogSession session(history);
    // Remembers the step from before the dialog. With 7 here, the first changed text moves the
    // history to 8, later texts see 8 and stay there, and the field list gets 7 to tell whether a
    // step is already open.
    const int before = history.step;
    CUndoItem &undo = editor.State().m_undo;
    const auto set = [&](QString &field, const QString &value) {
        if (field != value) {
            // The first change opens the step; the rest join it.
            if (history.step == before)
                ++history.step;
            undo.RecordString(kUndoDatabaseText, &field, nullptr, history.step);
            field = value;
            outcome.textsChanged = true;
        }
    };
    // The password stays with the running designer, never in the form.
    set(d.m_strConnect, StripConnectionPassword(v.connect));
    set(d.m_strSql, v.sql);
    set(d.m_strWhere, v.where);
    std::map<QString, QStringList> tags;
    // emplace keeps the first entry of a name, so if old fields share a name, the first one's tags
    // are used.
    for (const DBFIELD &field : d.m_dbFields)
        tags.emplace(field.m_strName, field.m_tags);
    std::vector<DBFIELD> fields;
    for (const QString &name : v.fields) {
        DBFIELD field;
        field.m_strName = name;
        // Tags follow the name, not the position, so reordered fields keep theirs. A renamed or
        // new field starts without tags, and a longer list is cut to kMaxDbFieldTags.
        if (const auto found = tags.find(name); found != tags.end())
            field.m_tags = found->second.mid(0, kMaxDbFieldTags);
        fields.push_back(std::move(field));
    }
    int changed = outcome.textsChanged ? 1 : 0;
    // Joins the step the texts opened, or opens it.
    editor.ListDbFields(changed, before, fields);
    outcome.changed = changed != 0;
    // Ended only after the field list is written, so that texts and fields fall within the same
    // session.
    session.End(kDatabaseMarker);
    return outcome;
}

void SetConnectionInCompanionFile(FormDocument &doc, bool companion)
{
    // Set directly, with no undo entry and no report of a change.
    doc.data.m_bConnectInQva = companion ? 1 : 0;
}
