// The invoice of bench_invoice_pdf written by a bare Qt program: QPainter on
// QPdfWriter, the data streamed a line at a time, every rule drawn once (or,
// with "four", every cell's four borders). Linked with Qt alone, so that the
// benchmark's whole-process figures and its start-up's page faults are read
// against what a plain Qt program pays for the same pages with the same faces.
//
//   bench_bareqpdf once|four DATA PDF ROWS_A_PAGE ROW_PITCH BODY_FAMILY TITLE_FAMILY
#include "bench/qpdfinvoice.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 8 || (std::strcmp(argv[1], "once") != 0 && std::strcmp(argv[1], "four") != 0)) {
        std::fprintf(stderr, "usage: %s once|four DATA PDF ROWS_A_PAGE ROW_PITCH BODY_FAMILY "
                             "TITLE_FAMILY\n",
                     argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const qpdfinvoice::Rules rules = std::strcmp(argv[1], "once") == 0
                                         ? qpdfinvoice::Rules::Once
                                         : qpdfinvoice::Rules::FourBorders;
    qpdfinvoice::Shape shape;
    shape.rowsPerPage = std::atoi(argv[4]);
    shape.rowPitch = std::atoi(argv[5]);
    const int pages = qpdfinvoice::DrawInvoice(
        QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), shape, rules,
        QString::fromUtf8(argv[6]), QString::fromUtf8(argv[7]));
    if (pages <= 0) {
        std::fprintf(stderr, "bench_bareqpdf: %s could not be drawn\n", argv[2]);
        return 1;
    }
    std::printf("PAGES %d\n", pages);
    return 0;
}
