#pragma once
// The Excel template output run of an Excel-template control form: the
// template beside the form is filled with the data lines, one line per row of
// the chosen sheet, and saved as a workbook of the template's kind. No page
// is drawn.

#include "output/run/excelrun.h"

#include <QString>

class CFDC;
class CShowCtrl;

// The template's path for a form: "<form folder>/TestData/ExcelTemplate/
// <document name>.<extension>", the extension after the last "." of the
// template name ("xlsx" without one). A document name coming with data
// becomes a plain file name; UNC, drive and ".." names, and extensions that
// are not a template's, are refused with the reason in *error (empty path).
QString TemplatePathFor(const QString &formFolder, const QString &documentName,
                        const QString &templateName, QString *error);

// The sheet number at the start of a sheet text ("2: Data" gives 2; 0 when
// there is none) and the text after its first ":" (blanks trimmed; empty
// when the text starts with ":").
int TemplateSheetNumber(const QString &sheetText);
QString TemplateSheetName(const QString &sheetText);

// The template file of the loaded form for a document name, confined to the
// form's TestData/ExcelTemplate folder (links resolved); empty with the
// reason in *error when it is refused or missing.
QString ExcelTemplateFileOf(CShowCtrl &engine, const QString &documentName, QString *error);

// 1 when the workbook was saved (its path in *savedPath), else 0 (the reason
// went to host.showMessage). A saved macro-enabled workbook is never opened.
int OutputExcelTemplate(CShowCtrl &engine, CFDC *device, const QString &documentName,
                        const ExcelRunHost &host, QString *savedPath = nullptr);

// The same run over a template already at hand (a local file): 1 saved, 0
// refused or failed before the save (the reason went to host.showMessage),
// -1 the save itself failed (the file in use or not writable).
int WriteExcelTemplate(CShowCtrl &engine, CFDC *device, const QString &templatePath,
                       const QString &documentName, const ExcelRunHost &host,
                       QString *savedPath = nullptr);
