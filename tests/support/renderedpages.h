#pragma once
// A form drawn by formtool into a PNG or a PDF and read back as a page image
// at a resolution: the PDF is rasterised by pdftoppm (poppler-utils), so that
// both outputs are measured by the same pixel checks.

#include "tests/support/formtoolrun.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>

namespace testsupport {

// A page image; an A4 page at 600 dpi is larger than the reader's default
// allocation limit.
inline QImage ReadPageImage(const QString &path)
{
    QImageReader::setAllocationLimit(512);
    return QImageReader(path).read();
}

inline bool HavePdfRasteriser()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// Page `page` of a PDF at `dpi`, written beside it in `dir` as <name>.png.
inline QImage RasterisedPdf(const QString &pdf, const QTemporaryDir &dir, const QString &name,
                            int dpi, int page = 1)
{
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                  QString::number(page), QStringLiteral("-l"), QString::number(page),
                  QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                  dir.filePath(name)});
    if (!raster.waitForFinished(120000))
        return {};
    return ReadPageImage(dir.filePath(name + QStringLiteral(".png")));
}

struct RenderedPage {
    FormtoolRun run;
    QImage image;  // null when the tool failed or the output could not be read
};

// `formtool render form <dir>/<name> options...`, read back at `dpi`: a PNG
// is rendered at that resolution (pass it in the options), a PDF rasterised.
inline RenderedPage RenderPage(const QString &form, const QTemporaryDir &dir,
                               const QString &name, int dpi, const QStringList &options = {})
{
    const QString out = dir.filePath(name);
    RenderedPage page;
    page.run = RunFormtool(QStringList{QStringLiteral("render"), form, out} + options);
    if (page.run.exitCode != 0)
        return page;
    page.image = name.endsWith(QStringLiteral(".pdf"))
                     ? RasterisedPdf(out, dir, name.chopped(4) + QStringLiteral("-pdf"), dpi)
                     : ReadPageImage(out);
    return page;
}

// The names of the two pages RenderPngAndPdf reads, in its order.
inline constexpr std::array<const char *, 2> kPngAndPdf{"png", "pdf"};

// The form drawn by formtool into a PNG at `dpi` and into a PDF read back at
// `dpi`, both with the further options (such as --data); the pages in the
// order of kPngAndPdf.
inline ::testing::AssertionResult RenderPngAndPdf(const QString &form, int dpi,
                                                  const QStringList &options,
                                                  std::array<QImage, 2> *pages)
{
    if (!HavePdfRasteriser())
        return ::testing::AssertionFailure() << "pdftoppm (poppler-utils) reads the PDF back";
    static QTemporaryDir dir;
    static int serial = 0;
    ++serial;
    for (size_t k = 0; k < 2; ++k) {
        const QString name = QStringLiteral("page%1.%2").arg(serial).arg(QLatin1String(kPngAndPdf[k]));
        const QStringList more = k == 0 ? options + QStringList{QStringLiteral("--dpi"),
                                                                QString::number(dpi)}
                                        : options;
        const RenderedPage page = RenderPage(form, dir, name, dpi, more);
        if (page.run.exitCode != 0)
            return ::testing::AssertionFailure()
                   << "formtool render " << name.toStdString() << ": "
                   << page.run.errors.toStdString();
        if (page.image.isNull())
            return ::testing::AssertionFailure() << name.toStdString() << " cannot be read";
        (*pages)[k] = page.image;
    }
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
