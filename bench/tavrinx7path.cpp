// The command-line control's path and the bare programs', compiled into
// this one small file so that the compiler cache shares bench_invoice_pdf.cpp
// between checkouts in different folders.
#include <QString>

QString BenchTavrinx7Path()
{
    return QStringLiteral(NORVALE_TAVRINX7_PATH);
}

QString BenchBareQtPath()
{
    return QStringLiteral(NORVALE_BAREQT_PATH);
}

QString BenchBareQPdfPath()
{
    return QStringLiteral(NORVALE_BAREQPDF_PATH);
}
