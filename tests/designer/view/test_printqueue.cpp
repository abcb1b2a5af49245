// The designer's view against the private cupsd's queues
// (scripts/cups-test-server.sh): what the default queue says of its papers
// reaches the canvas.

#include "designer/view/kqeditorview.h"
#include "designer/view/paperdraw.h"
#include "engine/run/showctrl.h"
#include "output/print/pagemetrics.h"
#include "output/print/printersystem.h"
#include "tests/support/cupsserver.h"
#include "tests/support/testpaths.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The private server's queues as the system's printers, with `queue` the
// default (the PRINTER variable, which libcups reads at each look-up).
struct QueuesAsDefault {
    explicit QueuesAsDefault(const char *queue)
    {
        qputenv("PRINTER", queue);
        SetSystemPrinters(&queues);
        AskDefaultQueueForPageMetrics();
    }
    ~QueuesAsDefault()
    {
        setDefaultPrinterQuery({});
        SetSystemPrinters(nullptr);
        qunsetenv("PRINTER");
    }
    const testsupport::PrivateCupsServer server;
    const QString &cups = server.folder;
    QtPrinterSystem queues;
};

// Pixels of the printer-area frame's colour in a column of the canvas.
int frameDotsInColumn(const QImage &image, int x)
{
    const QRgb frame = qRgb(designer::kPrinterAreaColour & 0xFF,
                            (designer::kPrinterAreaColour >> 8) & 0xFF,
                            (designer::kPrinterAreaColour >> 16) & 0xFF);
    int dots = 0;
    for (int y = 0; y < image.height(); ++y)
        dots += (image.pixel(x, y) & 0xFFFFFF) == (frame & 0xFFFFFF);
    return dots;
}

// The default queue prints A4 from 72 pt (25.4 mm) in from the left edge
// and 36 pt (12.7 mm) from the others: the frame's left side lies 25.4 mm
// in, 20.4 mm right of the form's origin (5 mm in), not at the origin.
TEST(PrintQueues, ThePrinterAreaFrameIsTheDefaultQueuesImageableArea)
{
    QueuesAsDefault q("norvale-pdf2");
    ASSERT_FALSE(q.cups.isEmpty()) << "the private cupsd is not running";
    CShowCtrl engine;
    designer::CKQEditorView view{engine};
    view.resize(600, 600);
    ASSERT_TRUE(view.OpenDocumentForm(testsupport::DataPath("/designer/rule.txt")));
    designer::ViewSettings settings;
    settings.printerAreaFrame = 1;
    view.setViewSettings(settings);
    view.setZoom(100);
    const QImage image = view.renderViewport();
    const int at = view.formToClient(QPoint(254 - 50, -500)).x();
    const int origin = view.formToClient(QPoint(0, -500)).x();
    int near = 0;
    for (int dx = -2; dx <= 2; ++dx)
        near = std::max(near, frameDotsInColumn(image, at + dx));
    EXPECT_GT(near, 100) << "no frame 25.4 mm in";
    int atOrigin = 0;
    for (int dx = -2; dx <= 2; ++dx)
        atOrigin = std::max(atOrigin, frameDotsInColumn(image, origin + dx));
    EXPECT_LT(atOrigin, 10) << "a frame at the 5 mm of no printer";
}

} // namespace
