#pragma once
// The open-file dialog that picks a CSV or TSV data file to copy from: the
// new-form wizard's data pages, the cross table's sub-CSV dialog and the
// data commands share it.

#include <QString>
#include <QStringList>

class QWidget;

// "説明|パターン;パターン|..." filter pairs as Qt's name filters
// ("説明 (パターン パターン)"). A description without patterns is dropped.
QStringList ToNameFilters(const QString &pairs);

// The chosen path when the file can be opened for reading, else (also on
// Cancel) an empty text. The file name box starts with `initialPath` or,
// when that is empty, with `prompt`.
QString SelectCopySourceCsv(QWidget *parent, const QString &initialPath,
                            const QString &prompt = QString());

// The path when it names a file that can be opened for reading, else empty.
QString ReadableFileOrEmpty(const QString &path);
