/*
 * Works out where a form's template copy lies, fills that copy from a chosen file and lists its
 * sheets. SetValues() comes first, because copyPath() and Browse() build the target from the form
 * path it stores. sheets() then reads the workbook once and keeps the list until SetValues() drops
 * it or Browse() replaces it.
 */
#include "ui/excel/templatelogic.h"

#include "engine/base/sinks/atomicfilesink.h"
#include "output/excel/excelbackend.h"
#include "output/excel/xlsmodel.h"
#include "output/run/exceltemplaterun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace exceldialogs {

QStringList TemplateLogic::Extensions()
{
    return {QStringLiteral(".xlsx"), QStringLiteral(".xlsm"), QStringLiteral(".xltx"),
            QStringLiteral(".xltm")};
}

QString TemplateLogic::FileFilter()
{
    QStringList patterns;
    for (const QString &e : Extensions())
        patterns << u'*' + e;
    // One arg() call fills both %1 places. The first group, "(*.xlsx *.xlsm *.xltx *.xltm)", is
    // the visible label and Qt takes the patterns from the second.
    return QStringLiteral("(%1) (%1)").arg(patterns.join(u' '));
}

QString TemplateLogic::CopyPathFor(const QString &formPath, const QString &templateName,
                                   QString *error)
{
    // completeBaseName() drops the last suffix alone, so a form named a.b.x yields a.b.
    const QFileInfo form(formPath);
    return TemplatePathFor(form.absolutePath(), form.completeBaseName(), templateName, error);
}

QStringList TemplateLogic::SheetEntriesOf(const QString &path)
{
    if (path.isEmpty())
        return {};
    excel::ModelWorkbook model;
    model.openWorkbook();
    output::excel::XlsWorkbook *book = model.workbook();
    if (!book || !book->OpenTemplate(path))
        return {};
    QStringList entries = book->TemplateSheetEntries();
    for (QString &e : entries)
        e.truncate(kSheetEntryMax);
    return entries;
}

void TemplateLogic::SetValues(const ExcelTemplateValues &values, const QString &formPath)
{
    m_values = values;
    m_values.name.truncate(kNameMax);
    m_formPath = formPath;
    // Decided here alone: a name chosen later through Browse() leaves the button's visibility as
    // it was.
    m_browseVisible = m_values.name.isEmpty();
    m_filled = false;
    m_sheets.clear();
}

QString TemplateLogic::copyPath() const
{
    if (m_values.name.isEmpty())
        return {};
    QString error;
    return CopyPathFor(m_formPath, m_values.name, &error);
}

const QStringList &TemplateLogic::sheets()
{
    if (!m_filled) {
        // An empty list counts as filled too, so an unreadable copy is not opened again on each
        // call.
        m_sheets = SheetEntriesOf(copyPath());
        m_filled = true;
    }
    return m_sheets;
}

QString TemplateLogic::Browse(const QString &source, const Asker &askOverwrite)
{
    const QFileInfo chosen(source);
    const QString name = chosen.fileName();
    QString error;
    const QString copy = CopyPathFor(m_formPath, name, &error);
    if (copy.isEmpty())
        return error;
    const QString folder = QFileInfo(copy).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("フォルダーを作成できません: %1").arg(folder);
    if (QFileInfo::exists(copy) && !askOverwrite(OverwriteQuestion()))
        return {};
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("テンプレートを読めません: %1").arg(source);
    if (in.size() > kTemplateBytesMax)
        return QStringLiteral("テンプレートが大きすぎます: %1").arg(source);
    // Asking for one byte more than the limit catches a file that grew after the size() check.
    const QByteArray bytes = in.read(kTemplateBytesMax + 1);
    if (bytes.size() > kTemplateBytesMax)
        return QStringLiteral("テンプレートが大きすぎます: %1").arg(source);
    if (!output::writeFileAtomically(copy, bytes, &error))
        return QStringLiteral("テンプレートをコピーできません: %1").arg(copy);
    // The members change only after the write succeeded, so a failure keeps the old name, sheet
    // and list.
    m_values.name = name.left(kNameMax);
    m_values.sheet.clear();
    m_sheets = SheetEntriesOf(copy);
    m_filled = true;
    return {};
}

} // namespace exceldialogs
