#pragma once
// Helpers of the PDF tests: a document drawn through CFDC mode 2 with the
// real device, saved to a temporary folder, and the command-line PDF tools
// (qpdf, pdfinfo, pdffonts, pdftotext, pdfimages) to read it back.

#include "engine/device/fdc.h"
#include "output/pdf/pdfdevice.h"
#include "output/run/pdfrun.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pdftest {

inline bool haveTool(const char *name)
{
    return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty();
}

// Standard output of a tool (standard error appended); exit code in *code.
inline QString runTool(const QString &program, const QStringList &args, int *code = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(60000);
    if (code)
        *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// Page 1 of a PDF rendered by pdftoppm at `dpi` into `folder` (254: one pixel
// a 0.1 mm); null when it could not be rendered.
inline QImage FirstPageImage(const QString &pdf, const QString &folder, int dpi = 254)
{
    const QString prefix = folder + QStringLiteral("/page");
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi),
                                          QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"),
                                          QStringLiteral("-png"), pdf, prefix});
    QImage page;
    for (const QString &name : {QStringLiteral("-1.png"), QStringLiteral("-01.png")}) {
        if (page.load(prefix + name))
            break;
    }
    return page;
}

#define REQUIRE_TOOL(name)                                                                 \
    if (!pdftest::haveTool(name))                                                          \
    GTEST_SKIP() << name << " is not installed (scripts/install-deps.sh installs it)"

// One document on the real device.
class Document
{
public:
    explicit Document(PDFDOCINFO info = PDFDOCINFO())
    {
        output::pdf::RegisterPdfOutput();
        m_path = m_dir.filePath(QStringLiteral("out.pdf"));
        info.szFilePath = m_path;
        ok = dc.StartPdf(info);
        device = static_cast<output::pdf::PdfDevice *>(dc.GetPdfDevice());
    }
    void page()
    {
        dc.StartPdfPage();
        dc.SetMapMode(MM_LOMETRIC);
    }
    // Ends the page and saves; the file's bytes (empty when not written).
    QByteArray save()
    {
        dc.EndPdfPage();
        if (dc.SavePdf() != 1)
            return QByteArray();
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    const QString &path() const { return m_path; }
    // The file with every stream decoded (qpdf's QDF form).
    QByteArray decoded() const
    {
        const QString out = m_dir.filePath(QStringLiteral("qdf.pdf"));
        runTool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"),
                                         QStringLiteral("--object-streams=disable"), m_path, out});
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    CFDC dc;
    output::pdf::PdfDevice *device = nullptr;
    bool ok = false;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace pdftest
