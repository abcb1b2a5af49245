// CShowCtrl: the passes around record feeding: the column mapping of a form's
// data, and the fixed-row cells bound to tags after test data are loaded.

#include "engine/run/showctrl.h"

#include "engine/base/textfile.h"
#include "engine/data/csvsplit.h"
#include "engine/model/objectkind.h"
#include "engine/model/printobjs.h"
#include "engine/run/objectkinds.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The one line of a mapping file is 4000 numbers at most.
constexpr int kMaxMappingLine = 200000;

} // namespace

QString CShowCtrl::ColumnMappingPath(const QString &formPath)
{
    // The form's own folder, not a folder whose name holds a dot; the name
    // loses only its final extension, as the form's other test data do.
    const QFileInfo form(formPath);
    const QString name = form.completeBaseName();
    if (name.isEmpty())
        return {};
    return QDir(form.path()).filePath(QStringLiteral("TestData/") + name + QStringLiteral(".rmk"));
}

void CShowCtrl::LoadColumnMapping(int flag)
{
    if (flag != 0)
        return;
    const QString path = ColumnMappingPath(m_doc.header.m_strFormPath);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    CTextFile file;
    if (!file.Open(path, "r", CTextFile::kCodeShiftJis))
        return;
    QString line;
    const bool read = file.ReadLine(line);
    file.Close();
    if (!read)
        return;
    line.truncate(kMaxMappingLine);
    QStringList fields;
    const int count =
        SplitCsvLine(fields, csvsplit::kMaxDataFields, line, false,
                     m_doc.options.m_bDoubleQuote == 1, m_doc.options.m_bCsvTrim == 1);
    m_columnMapping.clear();
    for (int i = 0; i < count; ++i)
        m_columnMapping.push_back(fields[i].trimmed().toInt());
}

int CShowCtrl::ApplySubCsvCellTags()
{
    const std::vector<DistributeList> &tags = m_doc.data.m_distributor.fixedCellSet().single;
    for (const DistributeList &binding : tags) {
        if (binding.m_nColumn < 0 || binding.m_nColumn >= kFixedRowColumns || binding.m_nRow < 0
            || binding.m_nRow >= kFixedRowLimit || binding.m_nDataSet < 0
            || binding.m_nDataSet >= kDataSets)
            continue;
        ClearTagValues(binding.m_strTag);
        SetTagData(binding.m_strTag,
                   m_fixedRows[size_t(binding.m_nDataSet)].cell(binding.m_nRow, binding.m_nColumn),
                   1);
    }
    // Text fields filled here compute their load-time macros over the new value.
    const ObjectKindRegistry &kinds = EngineObjectKinds();
    for (CDrawObj *object : m_doc.m_objects) {
        const ObjectKindDescriptor *kind = kinds.Find(object);
        if (!kind || !kind->runLoadMacro || !kind->dataTag)
            continue;
        const QString tag = kind->dataTag(*object);
        if (std::any_of(tags.begin(), tags.end(),
                        [&](const DistributeList &b) { return b.m_strTag == tag; }))
            kind->runLoadMacro(*object, m_rowValues, pInfo, 1, this);
    }
    // Charts bound to a sub data set take its fixed rows whole.
    for (const DistributeList &binding : m_doc.data.m_distributor.fixedCellSet().charts) {
        if (binding.m_nDataSet != 0)
            FeedChartFromSubCsv(binding.m_strTag, binding.m_nDataSet);
    }
    ApplyGridFixedCells();
    return 1;
}
