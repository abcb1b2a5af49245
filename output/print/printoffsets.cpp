/*
 * Works out how far a print is shifted on the page and lets a dialog edit the stored shifts. At
 * print time GetPrintMargins turns the form path and the printer name into settings groups, reads
 * their texts as numbers and combines them by the stored type. MarginEditor works on the same
 * groups: Load fills the rows as text, DeleteFormRow changes the rows in memory alone, and Save
 * checks the texts before it writes. Both sides build their keys with PrinterOffsetGroup and
 * FormOffsetGroup, so a change to either function cuts existing settings off.
 */
#include "output/print/printoffsets.h"

#include "platform/settings.h"

#include <QRegularExpression>

namespace {

const QString kPrinterRoot = QStringLiteral("Tavrin/Mergin");
const QString kFormRoot = QStringLiteral("Tavrin/FormMergin");
const QString kTop = QStringLiteral("TopMergin");
const QString kLeft = QStringLiteral("LeftMergin");
const QString kType = QStringLiteral("MerginTyp");

// A missing value comes back as an empty text and so counts as 0. The group is closed again before
// returning, because callers pass full group paths and an open group would be put in front of the
// next one.
int readValue(QSettings &s, const QString &group, const QString &name)
{
    s.beginGroup(group);
    const QString text = s.value(name).toString();
    s.endGroup();
    return ReadOffsetNumber(text);
}

// Undoes FormOffsetGroup in the reverse order, with "%25" last. A form named "a%2Fb" is stored as
// "a%252Fb"; turning "%25" back first would make "%2F" of it and then wrongly "a/b".
QString unescapeName(QString name)
{
    name.replace(QStringLiteral("%2F"), QStringLiteral("/"));
    name.replace(QStringLiteral("%5C"), QStringLiteral("\\"));
    name.replace(QStringLiteral("%25"), QStringLiteral("%"));
    return name;
}

} // namespace

QString PrintOffsetFormName(const QString &formPath)
{
    QString part;
    if (formPath.startsWith(QStringLiteral("http")))
        part = formPath.mid(formPath.lastIndexOf(u'/') + 1);
    else
        part = formPath.mid(std::max(formPath.lastIndexOf(u'/'), formPath.lastIndexOf(u'\\'))
                            + 1);
    // Only the last extension goes: "C:\forms\bill.v2.frm" gives "bill.v2". Without a separator
    // lastIndexOf is -1, so the part starts at 0 and is the whole path.
    const qsizetype dot = part.lastIndexOf(u'.');
    return dot >= 0 ? part.left(dot) : part;
}

QString PrinterOffsetGroup(const QString &printer)
{
    QString name = printer;
    if (name.startsWith(QStringLiteral("\\\\")))
        name.remove(0, 2);
    // QSettings takes "/" as the group separator, so "\\srv\hp" is kept under
    // "Tavrin/Mergin/srv/hp".
    name.replace(u'\\', u'/');
    return kPrinterRoot + u'/' + name;
}

QString FormOffsetGroup(const QString &formName)
{
    QString name = formName;
    // The percent sign has to be escaped first, else the ones added for "/" and "\" would be
    // escaped again. An unescaped "/" would nest groups, and the childGroups call in Load would
    // see just the first part of the name.
    name.replace(QStringLiteral("%"), QStringLiteral("%25"));
    name.replace(QStringLiteral("/"), QStringLiteral("%2F"));
    name.replace(QStringLiteral("\\"), QStringLiteral("%5C"));
    return kFormRoot + u'/' + name;
}

int ReadOffsetNumber(const QString &text)
{
    // Leading blanks and a sign are taken and whatever follows the digits is ignored: " -7" gives
    // -7, "12mm" gives 12, "mm" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d+)"));
    QString low;
    // Each character is cut to its low byte before matching, so a full-width "１" (U+FF11) becomes
    // 0x11, which is no digit, and ends the number.
    for (QChar c : text)
        low += QChar(c.unicode() & 0xFF);
    const QRegularExpressionMatch m = number.match(low);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const long long value = m.captured(1).toLongLong(&ok);
    if (!ok)
        return 0;
    // Values beyond int are held at its limits: "3000000000" gives 2147483647.
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

PrintOffset GetPrintMargins(const QString &formPath, const QString &printerName)
{
    if (printerName.isEmpty())
        return {};
    auto s = platform::openUserSettings();
    const int type = readValue(*s, kFormRoot, kType);
    const QString printerGroup = PrinterOffsetGroup(printerName);
    const QString formGroup = FormOffsetGroup(PrintOffsetFormName(formPath));
    PrintOffset form{readValue(*s, formGroup, kLeft), readValue(*s, formGroup, kTop)};
    // Any type but 0 uses the form's offset alone. With type 0, a printer left of 10 and a form
    // left of -3 give 7.
    if (type != 0)
        return form;
    return PrintOffset{readValue(*s, printerGroup, kLeft) + form.left,
                       readValue(*s, printerGroup, kTop) + form.top};
}

// An empty text passes and later counts as 0. Both -5000 and 5000 are still accepted. A plus sign
// is refused here although ReadOffsetNumber can read one.
QString CheckOffsetText(const QString &text)
{
    for (QChar c : text)
        if (c != u'-' && !(c >= u'0' && c <= u'9'))
            return QStringLiteral(u"数値以外のデータが入っています。");
    const int value = ReadOffsetNumber(text);
    if (value < -5000)
        return QStringLiteral(u"-5000以下は使用できません。");
    if (value > 5000)
        return QStringLiteral(u"5000以上は使用できません。");
    // A lone minus sign, or minus signs inside the digits, is no number either.
    if (!text.isEmpty() && !QRegularExpression(QStringLiteral("^-?\\d+$")).match(text).hasMatch())
        return QStringLiteral(u"数値以外のデータが入っています。");
    return QString();
}

QString MarginTypeExplanation(int type)
{
    return type == 0 ? QStringLiteral(u"移動量は「①プリンタ毎」と「②フォーム毎」の\nマージン合計値になります")
                     : QStringLiteral(u"「②フォーム毎」の時移動量は\n　「①プリンタ毎」の値に影響されません");
}

void MarginEditor::Load(const QStringList &printerNames, const QString &currentPrinter,
                        const QString &currentForm)
{
    auto s = platform::openUserSettings();
    printers.clear();
    forms.clear();
    m_formsLoaded.clear();
    m_currentForm = currentForm;
    currentPrinterRow = -1;
    currentFormRow = -1;
    for (const QString &name : printerNames) {
        Row row{name, {}, {}};
        s->beginGroup(PrinterOffsetGroup(name));
        // One stored value is enough to fill the row; the other text then stays empty.
        if (s->contains(kTop) || s->contains(kLeft)) {
            row.top = s->value(kTop).toString();
            row.left = s->value(kLeft).toString();
        }
        s->endGroup();
        if (name == currentPrinter)
            currentPrinterRow = int(printers.size());
        printers.push_back(row);
    }
    s->beginGroup(kFormRoot);
    const QStringList keys = s->childGroups();
    s->endGroup();
    for (const QString &key : keys) {
        const QString name = unescapeName(key);
        // Reading uses the key as stored, while the row shows the unescaped name.
        s->beginGroup(kFormRoot + u'/' + key);
        Row row{name, s->value(kTop).toString(), s->value(kLeft).toString()};
        s->endGroup();
        if (name == currentForm)
            currentFormRow = int(forms.size());
        m_formsLoaded << name;
        forms.push_back(row);
    }
    // The current form gets an empty row at the front so that it can be edited. It stays out of
    // m_formsLoaded, as it has no key that Save might have to remove.
    if (currentFormRow < 0 && !currentForm.isEmpty()) {
        forms.insert(forms.begin(), Row{currentForm, {}, {}});
        currentFormRow = 0;
    }
    type = readValue(*s, kFormRoot, kType);
}

QString MarginEditor::DeleteFormRow(int row)
{
    if (forms.empty())
        return QStringLiteral(u"削除できません");
    if (row < 0 || row >= int(forms.size()))
        return QStringLiteral(u"削除できません");
    // The current form keeps its row; setting both its values to 0 makes Save drop its key
    // instead.
    if (forms[size_t(row)].name == m_currentForm)
        return QStringLiteral(u"現在表示されているフォームは削除できません\n値を「０」に設定してください");
    forms.erase(forms.begin() + row);
    // Keeps the index on the same form after the erase: with the current form in row 3, deleting
    // row 1 moves it to 2.
    if (currentFormRow > row)
        --currentFormRow;
    return QString();
}

bool MarginEditor::Save(Refusal *refusal)
{
    // Nothing is stored while any text is invalid.
    auto check = [&](const std::vector<Row> &rows, bool printerRows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            for (bool top : {true, false}) {
                const QString message = CheckOffsetText(top ? rows[i].top : rows[i].left);
                if (!message.isEmpty()) {
                    if (refusal)
                        *refusal = Refusal{message, printerRows, int(i), top};
                    return false;
                }
            }
        }
        return true;
    };
    // Printers are checked before forms and top before left, so the refusal names the first bad
    // text in that order. A refused save leaves savedPrinter and savedForm as they were.
    if (!check(printers, true) || !check(forms, false))
        return false;

    auto s = platform::openUserSettings();
    auto store = [&](const QString &group, const Row &row) {
        const int top = ReadOffsetNumber(row.top), left = ReadOffsetNumber(row.left);
        // Two zeros remove the group instead of storing it, which reads back the same. If just one
        // is 0, both are written.
        if (top == 0 && left == 0) {
            s->remove(group);
            return PrintOffset{};
        }
        s->beginGroup(group);
        s->setValue(kTop, QString::number(top));
        s->setValue(kLeft, QString::number(left));
        s->endGroup();
        // PrintOffset holds left first, whereas Row holds top first.
        return PrintOffset{left, top};
    };
    savedPrinter = PrintOffset{};
    savedForm = PrintOffset{};
    for (size_t i = 0; i < printers.size(); ++i) {
        const PrintOffset o = store(PrinterOffsetGroup(printers[i].name), printers[i]);
        if (int(i) == currentPrinterRow)
            savedPrinter = o;
    }
    // Form keys listed at Load and deleted since then lose their key.
    for (const QString &name : m_formsLoaded) {
        const bool kept = std::any_of(forms.begin(), forms.end(),
                                      [&](const Row &row) { return row.name == name; });
        if (!kept)
            s->remove(FormOffsetGroup(name));
    }
    for (size_t i = 0; i < forms.size(); ++i) {
        const PrintOffset o = store(FormOffsetGroup(forms[i].name), forms[i]);
        if (forms[i].name == m_currentForm)
            savedForm = o;
    }
    s->beginGroup(kFormRoot);
    s->setValue(kType, QString::number(type));
    s->endGroup();
    return true;
}
