#pragma once
// The sample set's manifest (samples/manifest.tsv): one row per sample page,
// with the form and data it runs and what its outputs hold. Read by the
// tests that look at the set's outputs.

#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

inline constexpr int kManifestColumns = 11;

// One row; "-" stands for none in every column.
struct SampleRow {
    QString page;      // the page's name, also the name of the row's outputs
    QString form;      // the form in qvf/, without ".qvf"
    QString data;      // the data file in Data/, without ".csv"
    QString data2;     // the second data (only the control reads it)
    QString print;     // the page's printReport argument
    QString pages;     // pages of the run
    QString text;      // a text the PDF and HTML outputs hold
    QString cell;      // "A1=value|number format" of the workbook's first sheet
    QString barcodes;  // "Format:text|Format:text"
    QString pixels;    // "x,y=rrggbb;..." of page 1 at 100 dpi
    QString gallery;   // file in samples/gallery/
};

// A path inside the project (the folder above tests/).
inline QString ProjectPath(const QString &rel)
{
    return QDir::cleanPath(DataPath("/../..") + rel);
}

// The manifest's lines without comments and blank lines.
inline QStringList SampleManifestLines()
{
    QStringList lines;
    QFile file(ProjectPath(QStringLiteral("/samples/manifest.tsv")));
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            lines << line;
    }
    return lines;
}

// The rows of eleven columns (a line of another width is left out; the
// manifest's own test counts those).
inline std::vector<SampleRow> ReadSampleManifest()
{
    std::vector<SampleRow> rows;
    for (const QString &line : SampleManifestLines()) {
        const QStringList f = line.split(u'\t');
        if (f.size() != kManifestColumns)
            continue;
        rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]});
    }
    return rows;
}

} // namespace testsupport
