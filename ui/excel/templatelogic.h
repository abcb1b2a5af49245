#pragma once
// The logic of the Excel template dialog ("エクセルテンプレート"), without
// widgets: the template copy beside the form, browsing (copy, overwrite
// question, sheet list), the sheet entries and what OK stores.

#include "engine/edit/exceltemplatesettings.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace exceldialogs {

class TemplateLogic {
public:
    static constexpr int kDialogId = 459;
    static constexpr int kNameMax = 255;
    static constexpr int kSheetEntryMax = 80;
    static constexpr qint64 kTemplateBytesMax = 256LL * 1024 * 1024;
    static QString Title() { return QStringLiteral("エクセルテンプレート"); }
    static QString Heading()
    {
        return QStringLiteral("EXCELテンプレートの指定シートにCSVデータを貼り付けます。");
    }
    static QString OverwriteQuestion()
    {
        return QStringLiteral(
            "同じファイルがファイル編集テンプレートフォルダー内にあります。\n上書きしますか?");
    }
    static QStringList Extensions();
    // The file dialog's filter: the four patterns in parentheses.
    static QString FileFilter();

    // The copy of `templateName` for the form at `formPath`; empty with the
    // reason in *error when the name is refused.
    static QString CopyPathFor(const QString &formPath, const QString &templateName,
                               QString *error);
    // The sheets of the workbook at `path` as "n : name" (at most 100, each
    // at most 80 characters); empty when it cannot be read.
    static QStringList SheetEntriesOf(const QString &path);

    void SetValues(const ExcelTemplateValues &values, const QString &formPath);

    // ---- what the dialog shows
    const ExcelTemplateValues &values() const { return m_values; }
    bool browseVisible() const { return m_browseVisible; }
    bool openEnabled() const { return !m_values.name.isEmpty(); }
    QString copyPath() const;
    // The sheet entries, read from the copy the first time they are asked.
    const QStringList &sheets();
    bool sheetsFilled() const { return m_filled; }

    // ---- what the user does
    using Asker = std::function<bool(const QString &question)>;
    // Copies the chosen file beside the form; a one-line message when it
    // failed (an existing copy stays as it was), empty when done or when the
    // user answered No to the overwrite question.
    QString Browse(const QString &source, const Asker &askOverwrite);
    void SetSheet(const QString &entry) { m_values.sheet = entry; }
    void SetProductionPath(const QString &path)
    {
        m_values.productionPath = path.left(ExcelTemplateValues::kProductionPathMax);
    }
    void SetSkipFirstLine(int skip) { m_values.skipFirstLine = skip ? 1 : 0; }

private:
    ExcelTemplateValues m_values;
    QString m_formPath;
    bool m_browseVisible = true;
    bool m_filled = false;
    QStringList m_sheets;
};

} // namespace exceldialogs
