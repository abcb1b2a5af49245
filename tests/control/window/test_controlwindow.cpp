// The control with its window, headless: the start timers, the preview of
// the invoice fixture with its data, the toolbar's state, the wheel, the
// report moves, the preview's layout and the commands that close the
// host's window. Nothing sleeps: each wait is on a signal, with a bound.

#include "control/window/controldialogs.h"
#include "control/window/previewwind.h"
#include "control/window/tavrinxwidget.h"
#include "control/window/toolbar.h"
#include "tests/support/gui.h"
#include "tests/support/testpaths.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Passed to each signal or condition wait in this file. A wait that succeeds returns as soon as
// its signal or condition comes, so the full length is spent only on a failure.
constexpr int kWaitBound = 15000;  // ms: a bound, not a pause

// Scripted answers: what was asked is recorded, nothing is shown.
class ScriptedDialogs : public ControlDialogs
{
public:
    void ShowMessage(QWidget *, const QString &text) override { messages.append(text); }
    void EditPrintOffsets(QWidget *, const QString &form, const QString &printer) override
    {
        // The bar keeps both names visible in one string: a form "invoice" with an empty printer
        // name is recorded as "invoice|".
        offsetRequests.append(form + u'|' + printer);
    }
    // A null string goes back at once, so a request for a password never blocks a run on input.
    QString AskArchivePassword(QWidget *) override { return QString(); }

    QStringList messages;
    QStringList offsetRequests;
};

// A host window holding one control, 800 x 600.
struct Host {
    // Declared before the window on purpose: members are destroyed in reverse order, so the window
    // and the control in it go first, and the control's pointer to these dialogs stays valid for
    // its whole life.
    ScriptedDialogs dialogs;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Owned by the window as its Qt child, so it must not be deleted here and is dead once the
    // window is.
    TavrinXWidget *control = nullptr;

    explicit Host(QSize size = QSize(800, 600))
    {
        auto *layout = new QVBoxLayout(window.get());
        // Without margins the control fills the window exactly, so an 800 x 600 window gives a
        // grab of that size and the fixed pixel positions in the tests hold.
        layout->setContentsMargins(0, 0, 0, 0);
        control = new TavrinXWidget(&dialogs, window.get());
        layout->addWidget(control);
        window->resize(size);
        control->SetHostWindow(window.get());
    }
    // Runs a method by its name as a host's script would, with each argument passed as a string.
    // The result is reduced to a bool, so a result that does not convert reads as false.
    bool call(const char *method, const QStringList &arguments)
    {
        QVariantList args;
        for (const QString &a : arguments)
            args.append(a);
        return control->control().Invoke(QString::fromUtf8(method), args).toBool();
    }
    // The invoice with its data in the preview, shown; true once the first
    // page is on the screen.
    bool showInvoice(const char *data = "invoice.csv")
    {
        // The spy has to exist before the calls. Its wait() counts only signals that arrive while
        // it is waiting, so the first page must come from the event loop after show(), not from
        // within the calls.
        QSignalSpy shown(control, &TavrinXWidget::firstPageShown);
        call("SetHomePath", {testsupport::DataPath("/control")});
        call("open", {QStringLiteral("invoice.qvf")});
        call("setData", {QString::fromUtf8(data)});
        call("printReport", {QStringLiteral("0")});
        // Shown last, when home path, form, data and print request have been handed over, so that
        // the start finds all of them.
        window->show();
        return shown.wait(kWaitBound);
    }
    CPreviewWind *preview() const { return control->preview(); }
    // Where a form point lies on a grab of the control.
    QPoint formToControl(QPoint form) const
    {
        // Read afresh at each use, because zoom and scrolling change the mapping; a point worked
        // out before a SetZoom() no longer fits after it.
        const TavrinX7::PreviewMapping m = preview()->Mapping();
        // Form units are 0.1 mm, so 254 of them make an inch and viewportX / 254 scales them to
        // pixels. With a viewportX of 96, a point 508 units right of the origin lands 192 pixels
        // right of it. The y term is reversed since form y grows upwards and pixel y downwards.
        // Integer division drops fractions, so the result can be a pixel off. mapTo() needs the
        // control to be an ancestor of the viewport.
        const QPoint inPreview = preview()->viewport()->mapTo(
            control, QPoint(m.pixelOrigin.x()
                                + (form.x() - m.formOrigin.x()) * m.viewportX / 254,
                            m.pixelOrigin.y()
                                + (m.formOrigin.y() - form.y()) * m.viewportY / 254));
        return inPreview;
    }
};

QRgb rgb(int r, int g, int b)
{
    return qRgb(r, g, b);
}

TEST(ControlWindow, FirstPageOfTheInvoiceOnItsDesk)
{
    Host host;
    ASSERT_TRUE(host.showInvoice());
    EXPECT_TRUE(host.dialogs.messages.isEmpty()) << host.dialogs.messages.join(u'\n').toStdString();
    const QImage grab = host.control->grab().toImage();
    // Must hold before any pixel is read: positions outside the image give no usable colour. It
    // also requires a device pixel ratio of 1, since a grab is measured in device pixels.
    ASSERT_EQ(grab.size(), QSize(800, 600));
    // The toolbar row between the print button and the page counter.
    EXPECT_EQ(grab.pixel(278, 15), rgb(208, 229, 255));
    // The desk beside the paper (the page fits the window's height).
    EXPECT_EQ(grab.pixel(20, 300), rgb(85, 85, 85));
    // White paper just inside its top-left corner (form point (-40, 40)).
    const QPoint corner = host.formToControl(QPoint(-40, 40));
    EXPECT_EQ(grab.pixel(corner), rgb(255, 255, 255)) << corner.x() << "," << corner.y();
    // The table's top rule (y -330 in the form) is drawn dark.
    const QPoint rule = host.formToControl(QPoint(1000, -330));
    bool dark = false;
    // Seven rows around the computed one are searched, because rounding can put the thin rule
    // slightly above or below it. The limit of 80 lies under the desk's grey of 85, so a stray hit
    // on the desk cannot pass for the rule.
    for (int dy = -3; dy <= 3 && !dark; ++dy)
        dark = qGray(grab.pixel(rule.x(), rule.y() + dy)) < 80;
    EXPECT_TRUE(dark) << "no rule near " << rule.x() << "," << rule.y();

    // The counter, the page bar and the zoom buttons follow the first page.
    const int pages = host.control->GetRunPageCount();
    // The page counter and bar are only worth checking with more than one page, and the paging
    // test steps to page 2 of the same report.
    ASSERT_GE(pages, 2);
    EXPECT_EQ(host.control->pageCounter()->text(), QStringLiteral("1 / %1").arg(pages));
    EXPECT_EQ(host.control->pageBar()->minimum(), 1);
    EXPECT_EQ(host.control->pageBar()->maximum(), pages);
    EXPECT_EQ(host.control->pageBar()->value(), 1);
    EXPECT_TRUE(host.control->OutputCommandsAllowed());
    // One report: no report buttons.
    EXPECT_FALSE(host.control->button(toolbar::kNextReport)->isVisible());
    EXPECT_FALSE(host.control->button(toolbar::kPreviousReport)->isVisible());
}

TEST(ControlWindow, AWindowNeverPaintedStartsAfterHalfASecond)
{
    ScriptedDialogs dialogs;
    // Has no parent and is never shown, so no paint event can start it and only the timer is left
    // to do so.
    TavrinXWidget control(&dialogs);
    QElapsedTimer clock;
    clock.start();
    QSignalSpy started(&control, &TavrinXWidget::started);
    // Stored: TRUE at once, replayed at the start.
    EXPECT_TRUE(control.control()
                    .Invoke(QStringLiteral("SetHomePath"), {testsupport::DataPath("/control")})
                    .toBool());
    EXPECT_TRUE(control.control().Invoke(QStringLiteral("open"), {QStringLiteral("invoice.qvf")})
                    .toBool());
    // An empty form name proves that open was only stored so far; the same name is checked again
    // after the start.
    EXPECT_TRUE(control.control().FormName().isEmpty());
    ASSERT_TRUE(started.wait(kWaitBound));
    // Coarse timers may fire a little early; never near the 10 ms of a paint.
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_TRUE(control.control().IsStarted());
    EXPECT_EQ(control.control().FormName(), QStringLiteral("invoice.qvf"));
}

TEST(ControlWindow, CommandsStepPagesAndZoom)
{
    Host host;
    ASSERT_TRUE(host.showInvoice());
    TavrinXWidget *c = host.control;
    const int pages = c->GetRunPageCount();
    // Previous page stops at page 1.
    c->OnCommand(toolbar::kPreviousPage);
    EXPECT_EQ(host.preview()->GetPage(), 1);
    c->OnCommand(toolbar::kNextPage);
    EXPECT_EQ(host.preview()->GetPage(), 2);
    EXPECT_EQ(c->control().CurrentPage(), 2);
    EXPECT_EQ(c->pageCounter()->text(), QStringLiteral("2 / %1").arg(pages));
    // Goes on past the end to check the clamp. With 2 pages this sends 4 more steps from page 2,
    // and the page must still be 2.
    for (int i = 0; i < pages + 2; ++i)
        c->OnCommand(toolbar::kNextPage);
    EXPECT_EQ(host.preview()->GetPage(), pages);

    // The page bar: top goes to page 1.
    c->pageBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(host.preview()->GetPage(), 1);
    c->pageBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(host.preview()->GetPage(), 2);

    // Zoom steps and the buttons that follow them.
    host.preview()->SetZoom(60);
    c->OnCommand(toolbar::kZoomIn);
    EXPECT_EQ(host.preview()->Zoom(), 75);
    // 300 is the top step and 25 the bottom one. Stepping in from 300 wraps to 25, and stepping
    // out from 25 wraps back to 300.
    host.preview()->SetZoom(300);
    c->OnCommand(toolbar::kZoomIn);
    EXPECT_EQ(host.preview()->Zoom(), 25);
    // The button is greyed at the end of the range, while the command sent straight to OnCommand()
    // still wraps, as the next step out shows.
    EXPECT_FALSE(c->button(toolbar::kZoomOut)->isEnabled());
    EXPECT_TRUE(c->button(toolbar::kZoomIn)->isEnabled());
    c->OnCommand(toolbar::kZoomOut);
    EXPECT_EQ(host.preview()->Zoom(), 300);
    EXPECT_FALSE(c->button(toolbar::kZoomIn)->isEnabled());
    EXPECT_TRUE(c->button(toolbar::kZoomOut)->isEnabled());
    c->OnCommand(toolbar::kFitWidth);
    // The expected resolution is the room inside the frame, less a vertical scroll bar, spread
    // over the page width in 0.1 mm. For 784 pixels of room and a page of 2100 that is 784 * 254 /
    // 2100 = 94 pixels per inch, rounded down.
    EXPECT_EQ(host.preview()->Geometry().viewportX,
              (host.preview()->width() - 2 * host.preview()->frameWidth()
               - host.preview()->style()->pixelMetric(QStyle::PM_ScrollBarExtent))
                  * 254 / host.preview()->Geometry().PageWidth());
}

TEST(ControlWindow, OneWheelNotchScrollsSixtyPixelsAndRepaintsOnlyThatStrip)
{
    Host host;
    ASSERT_TRUE(host.showInvoice());
    CPreviewWind *preview = host.preview();
    // Cleared before the zoom so that a non-empty region afterwards can only come from painting
    // done since then.
    preview->ClearPaintedRegion();
    preview->SetZoom(100);
    QScrollBar *bar = preview->verticalScrollBar();
    // The test needs room for two notches of 60 pixels; with a shorter range the bar would stop at
    // its maximum and the sums below would fail.
    ASSERT_GT(bar->maximum(), 200) << "the page is taller than the window at 100 %";
    // The whole window is painted at the new zoom first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->LastPaintedRegion().isEmpty(); },
                                kWaitBound));
    // The full repaint of the zoom must be done and forgotten before the notch, otherwise the
    // recorded region would cover the whole window instead of the strip.
    preview->ClearPaintedRegion();
    const int before = bar->value();
    const QPointF at(100, 100);
    // An angle of -120 is one notch towards the user, which scrolls down. The pixel delta is left
    // empty, so the distance has to be derived from the angle.
    QWheelEvent notch(at, preview->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview->viewport(), &notch);
    // sendEvent() delivers directly, so the bar can be read at once. The painting comes later
    // through the event loop, which is why the region is waited for.
    EXPECT_EQ(bar->value(), before + 60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->LastPaintedRegion().isEmpty(); },
                                kWaitBound));
    // Scrolling moves the pixels already drawn, leaving only the rows uncovered at the lower edge
    // to be painted. In a viewport of height H these are rows H - 60 to H - 1, and QRect::bottom()
    // is the last row inside, hence the - 1.
    const QRect strip = preview->LastPaintedRegion().boundingRect();
    const QSize room = preview->viewport()->size();
    EXPECT_EQ(strip.height(), 60) << "painted " << strip.y() << "+" << strip.height();
    EXPECT_EQ(strip.bottom(), room.height() - 1);
    EXPECT_EQ(strip.width(), room.width());

    // A second notch adds up.
    QApplication::sendEvent(preview->viewport(), &notch);
    EXPECT_EQ(bar->value(), before + 120);

    // With Ctrl the wheel zooms by 5 percent.
    QWheelEvent zoom(at, preview->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                     Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview->viewport(), &zoom);
    EXPECT_EQ(preview->Zoom(), 105);
}

TEST(ControlWindow, HandDragScrollsAPageLargerThanTheWindow)
{
    Host host;
    ASSERT_TRUE(host.showInvoice());
    CPreviewWind *preview = host.preview();
    QWidget *viewport = preview->viewport();
    // The fitted page cannot be dragged: the arrow.
    ASSERT_TRUE(preview->Fits());
    QTest::mouseMove(viewport, QPoint(100, 100));
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);

    preview->SetZoom(150);
    ASSERT_FALSE(preview->Fits());
    QTest::mouseMove(viewport, QPoint(200, 200));
    EXPECT_EQ(viewport->cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    EXPECT_EQ(viewport->cursor().shape(), Qt::ClosedHandCursor);
    // From the press at (200, 200) the hand goes 30 pixels left and 80 up. The page follows the
    // hand, so the bars rise by 30 and 80; the expected values also require both bars to start at
    // 0.
    QTest::mouseMove(viewport, QPoint(170, 120));
    EXPECT_EQ(preview->horizontalScrollBar()->value(), 30);
    EXPECT_EQ(preview->verticalScrollBar()->value(), 80);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(170, 120));
    EXPECT_EQ(viewport->cursor().shape(), Qt::OpenHandCursor);
}

TEST(ControlWindow, WheelOverTheToolbarScrollsThePreviewOnce)
{
    Host host;
    ASSERT_TRUE(host.showInvoice());
    host.preview()->SetZoom(100);
    // A position in the control's own coordinates: y 15 is half-way down the toolbar row of 30
    // pixels, above the preview.
    const QPointF at(300, 15);
    QWheelEvent notch(at, host.control->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(host.control, &notch);
    // Exactly 60 shows a single forwarding; a notch handled twice would give 120.
    EXPECT_EQ(host.preview()->verticalScrollBar()->value(), 60);
    // A sideways wheel the preview does not take ends without looping.
    QWheelEvent sideways(at, host.control->mapToGlobal(at), QPoint(), QPoint(-120, 0),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(host.control, &sideways);
    EXPECT_EQ(host.preview()->verticalScrollBar()->value(), 60);
}

TEST(ControlWindow, TwoControlsEachScrollThemselves)
{
    // Both controls are alive together in one process, so scroll state shared between them would
    // show up as movement in the second.
    Host first, second;
    ASSERT_TRUE(first.showInvoice());
    ASSERT_TRUE(second.showInvoice());
    first.preview()->SetZoom(100);
    second.preview()->SetZoom(100);
    const int secondBefore = second.preview()->verticalScrollBar()->value();
    const QPointF at(50, 50);
    QWheelEvent notch(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(first.preview()->viewport(), &notch);
    EXPECT_EQ(first.preview()->verticalScrollBar()->value(), 60);
    EXPECT_EQ(second.preview()->verticalScrollBar()->value(), secondBefore);
}

TEST(ControlWindow, ResetPreviewLaysThePreviewOutBelowTheToolbar)
{
    Host host;
    ASSERT_TRUE(host.showInvoice());
    TavrinXWidget *c = host.control;
    // The toolbar takes the top 30 rows, leaving 600 - 30 = 570 for the preview.
    EXPECT_EQ(host.preview()->geometry(), QRect(0, 30, 800, 570));
    // A4 portrait in 0.001 mm; printable right and bottom 5 mm inside.
    EXPECT_EQ(c->GetPageSize(), QSize(210000, 297000));
    // The preview's geometry counts in 0.1 mm, unlike GetPageSize(): 5 mm are 50 units, so 2100 -
    // 50 = 2050 and 2970 - 50 = 2920.
    EXPECT_EQ(host.preview()->Geometry().printable.right(), 2050);
    EXPECT_EQ(host.preview()->Geometry().printable.bottom(), 2920);
    EXPECT_EQ(host.preview()->Geometry().paperWidth, 2100);

    // The window is now just as high as the toolbar, which leaves a preview of height 0 and is the
    // edge before a negative height.
    host.window->resize(800, 30);
    c->ResetPreview();
    EXPECT_EQ(host.preview()->geometry(), QRect(0, 30, 800, 0));
}

TEST(ControlWindow, PageSizesInThousandthsOfAMillimetre)
{
    const struct {
        const char *form;
        QSize size;
    } cases[] = {
        {"landscape.txt", QSize(257000, 182000)},
        {"user.txt", QSize(100000, 150000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        // A new host for each form, so no page size is carried over. The window stays hidden, and
        // the wait is for the start rather than for a first page.
        Host host;
        QSignalSpy started(host.control, &TavrinXWidget::started);
        host.call("SetHomePath", {testsupport::DataPath("/control/window")});
        host.call("open", {QString::fromUtf8(c.form)});
        ASSERT_TRUE(started.wait(kWaitBound));
        EXPECT_EQ(host.control->GetPageSize(), c.size);
    }
}

TEST(ControlWindow, ReportButtonsMoveThroughTheChain)
{
    Host host;
    ASSERT_TRUE(host.showInvoice("chain.csv"));
    TavrinXWidget *c = host.control;
    ASSERT_EQ(c->control().ReportCount(), 2);
    QAbstractButton *next = c->button(toolbar::kNextReport);
    QAbstractButton *previous = c->button(toolbar::kPreviousReport);
    EXPECT_TRUE(next->isVisible());
    EXPECT_TRUE(next->isEnabled());
    EXPECT_FALSE(previous->isEnabled());

    QSignalSpy shown(c, &TavrinXWidget::firstPageShown);
    // Leaves page 1 before the move, so that finding page 1 after it shows that changing the
    // report resets the page.
    c->OnCommand(toolbar::kNextPage);
    // A real click goes through the button and its connection, and has no effect on a disabled
    // button; OnCommand() would skip both checks.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(c->control().CurrentReport(), 2);
    EXPECT_EQ(c->control().FormName(), QStringLiteral("objects.qvf"));
    EXPECT_EQ(host.preview()->GetPage(), 1);
    ASSERT_TRUE(shown.wait(kWaitBound));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(previous->isEnabled());

    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(c->control().CurrentReport(), 1);
    EXPECT_EQ(c->control().FormName(), QStringLiteral("invoice.qvf"));
}

TEST(ControlWindow, AReportWhoseFormDoesNotOpenEndsTheMove)
{
    Host host;
    ASSERT_TRUE(host.showInvoice("window/missingform.csv"));
    TavrinXWidget *c = host.control;
    ASSERT_EQ(c->control().ReportCount(), 2);
    // Drops anything reported while loading, so the message expected below must come from the move
    // itself.
    host.dialogs.messages.clear();
    c->OnCommand(toolbar::kNextReport);
    // The failed move leaves the first report current, and no page drawing may remain under way.
    EXPECT_EQ(c->control().CurrentReport(), 1);
    EXPECT_FALSE(host.dialogs.messages.isEmpty()) << "the missing form is reported";
    EXPECT_FALSE(host.preview()->PageDrawing());
}

TEST(ControlWindow, MarginOpensThePrintOffsetsForTheFormName)
{
    Host host;
    ASSERT_TRUE(host.showInvoice());
    host.control->OnCommand(toolbar::kMargin);
    // Comparing the whole list also checks that there was exactly one request. The form name comes
    // without its .qvf ending, and the printer name is empty.
    EXPECT_EQ(host.dialogs.offsetRequests, QStringList{QStringLiteral("invoice|")});
}

TEST(ControlWindow, QuitClosesOnlyTheHostsWindow)
{
    QWidget outer;
    auto *layout = new QVBoxLayout(&outer);
    QWidget *inner = new QWidget(&outer);
    layout->addWidget(inner);
    ScriptedDialogs dialogs;
    auto *control = new TavrinXWidget(&dialogs, inner);
    outer.show();
    // No window given: the close is remembered, nothing closes.
    control->OnCommand(toolbar::kQuit);
    // Gives a queued close the chance to run; without this the outer window would be visible
    // simply because nothing had been processed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(outer.isVisible());
    EXPECT_TRUE(control->quitPending());
    // Given the inner window only: that one closes, the outer one stays.
    control->SetHostWindow(inner);
    // Handing over the window carries out the remembered quit, so no second command is sent.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !inner->isVisible(); }, kWaitBound));
    EXPECT_TRUE(outer.isVisible());
}

TEST(ControlWindow, ShutDownClosesTheHostHalfASecondAfterTheRun)
{
    Host host;
    host.call("SetHomePath", {testsupport::DataPath("/control")});
    host.call("open", {QStringLiteral("invoice.qvf")});
    host.call("setData", {QStringLiteral("invoice.csv")});
    // Set before printReport, so the request to close is already known when the run begins.
    host.call("setCommand", {QStringLiteral("process"), QStringLiteral("ShutDown"), QString(),
                             QStringLiteral("1"), QString()});
    QTemporaryDir out;
    host.call("setCommand", {QStringLiteral("printer"), QStringLiteral("DeviceName"),
                             QString(), QStringLiteral("PDF"),
                             out.filePath(QStringLiteral("invoice.pdf"))});
    host.call("printReport", {QStringLiteral("2")});
    host.window->show();
    QElapsedTimer clock;
    clock.start();
    // The window must have been shown first: a hidden one would satisfy this condition at once,
    // and the time check below would then fail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.window->isVisible(); }, kWaitBound));
    EXPECT_GE(clock.elapsed(), 450);
    // Looked for after the close, so the output has to be complete by the time the host goes away.
    // The temporary directory is still in scope and has not been removed yet.
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("invoice.pdf"))));
}

TEST(ControlWindow, ShutDownClosesTheHostAfterAPreviewToo)
{
    // Every mode arms the close: a preview (0, 3) and one without output (-1).
    for (const char *mode : {"0", "3", "-1"}) {
        Host host;
        QSignalSpy shown(host.control, &TavrinXWidget::firstPageShown);
        host.call("SetHomePath", {testsupport::DataPath("/control")});
        host.call("open", {QStringLiteral("invoice.qvf")});
        host.call("setData", {QStringLiteral("invoice.csv")});
        host.call("setCommand", {QStringLiteral("process"), QStringLiteral("ShutDown"),
                                 QString(), QStringLiteral("1"), QString()});
        host.call("printReport", {QString::fromLatin1(mode)});
        host.window->show();
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !host.window->isVisible(); }, kWaitBound))
            << "mode " << mode;
        EXPECT_GE(clock.elapsed(), 450) << "mode " << mode;
    }
}

TEST(ControlWindow, LogoTextReplacesInfo)
{
    Host host;
    QSignalSpy started(host.control, &TavrinXWidget::started);
    host.call("SetHomePath", {testsupport::DataPath("/control/window")});
    host.call("open", {QStringLiteral("logotext.txt")});
    // isVisible() is false for any child of a hidden window, so the visibility checks below mean
    // something only once the window is shown.
    host.window->show();
    ASSERT_TRUE(started.wait(kWaitBound));
    EXPECT_FALSE(host.control->button(toolbar::kInfo)->isVisible());
    QAbstractButton *logo = host.control->button(toolbar::kLogoText);
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->isVisible());
    EXPECT_EQ(logo->text(), QStringLiteral("Acme 帳票"));
}

TEST(ControlWindow, LogoPictureBesideTheHomePath)
{
    // A directory of its own lets the form and a freshly made logo.png lie side by side, without
    // writing into the test data.
    QTemporaryDir home;
    QFile::copy(testsupport::DataPath("/control/window/logopicture.txt"),
                home.filePath(QStringLiteral("logopicture.txt")));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(home.filePath(QStringLiteral("logo.png"))));
    Host host;
    QSignalSpy started(host.control, &TavrinXWidget::started);
    host.call("SetHomePath", {home.path()});
    host.call("open", {QStringLiteral("logopicture.txt")});
    host.window->show();
    ASSERT_TRUE(started.wait(kWaitBound));
    EXPECT_FALSE(host.control->button(toolbar::kInfo)->isVisible());
    QAbstractButton *logo = host.control->button(toolbar::kLogoPicture);
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->isVisible());
}

TEST(ControlWindow, TheOutputButtonsAreOfferedWithAReport)
{
    Host host;
    ASSERT_TRUE(host.showInvoice());
    EXPECT_TRUE(host.control->button(toolbar::kSavePdf)->isEnabled());
    EXPECT_TRUE(host.control->button(toolbar::kOutput)->isEnabled());
    EXPECT_TRUE(host.control->button(toolbar::kInfo)->isEnabled());
    EXPECT_TRUE(host.control->button(toolbar::kMargin)->isEnabled());
    // The print button has its dialogs: enabled with reports to print.
    EXPECT_TRUE(host.control->button(toolbar::kPrint)->isEnabled());
    EXPECT_EQ(host.control->button(toolbar::kPrint)->toolTip(), QStringLiteral("印刷"));
}

TEST(ControlWindow, ScriptZoomReachesThePreviewAndClosingForgetsTheReport)
{
    Host host;
    ASSERT_TRUE(host.showInvoice());
    // Takes the script route through Invoke() instead of calling SetZoom() on the preview, and the
    // new zoom has to be there when the call returns.
    host.call("setPreviewZoom", {QStringLiteral("150")});
    EXPECT_EQ(host.preview()->Zoom(), 150);
    EXPECT_EQ(host.control->control().CurrentReport(), 1);
    // Closing only hides the widget and does not delete it, so its state can still be read; report
    // 0 means none is current.
    host.control->close();
    EXPECT_EQ(host.control->control().CurrentReport(), 0);
}

TEST(ControlWindow, PrintModeMinusOneTurnsOutputOff)
{
    Host host;
    QSignalSpy shown(host.control, &TavrinXWidget::firstPageShown);
    host.call("SetHomePath", {testsupport::DataPath("/control")});
    host.call("open", {QStringLiteral("invoice.qvf")});
    host.call("setData", {QStringLiteral("invoice.csv")});
    host.call("printReport", {QStringLiteral("-1")});
    host.window->show();
    // The first page still arrives in this mode, so the check below concerns a finished preview
    // and not one that is still loading.
    ASSERT_TRUE(shown.wait(kWaitBound));
    EXPECT_FALSE(host.control->OutputCommandsAllowed());
}

TEST(ControlWindow, WindowHostGrabsTheFirstPage)
{
    // The options stand anywhere: before the calls, after them, between them.
    const QStringList calls = {QStringLiteral("open"),        QStringLiteral("invoice.qvf"),
                               QStringLiteral("setData"),     QStringLiteral("invoice.csv"),
                               QStringLiteral("printReport"), QStringLiteral("0")};
    // The positions count within the calls: 0 is before them, 6 after them, and 2 between open and
    // setData. Each falls between a call and the next, never between a method and its argument.
    for (const qsizetype at : {qsizetype(0), calls.size(), qsizetype(2)}) {
        QTemporaryDir out;
        const QString png = out.filePath(QStringLiteral("window.png"));
        QStringList arguments = calls;
        // The path goes in first and the option second at the same index, which pushes the path
        // one place on. For position 2 the line becomes --window open invoice.qvf --grab, the
        // path, setData and so on. Prepending --window last keeps the index free of it.
        arguments.insert(at, png);
        arguments.insert(at, QStringLiteral("--grab"));
        arguments.prepend(QStringLiteral("--window"));
        QProcess tool;
        // No home path is given in the calls, so the relative file names are meant to be found
        // from here.
        tool.setWorkingDirectory(testsupport::DataPath("/control"));
        tool.start(testsupport::ToolPath("/tavrinx7"), arguments);
        // A longer bound than for signals, since a whole process has to start, draw and exit.
        // False also comes back if the program could not be started.
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), 0) << at << ": " << tool.readAllStandardError().toStdString();
        QImage grab(png);
        // The directory is new in each round, so an image left by an earlier position cannot stand
        // in for a missing one.
        ASSERT_FALSE(grab.isNull()) << at;
        EXPECT_EQ(grab.size(), QSize(800, 600));
        EXPECT_EQ(grab.pixel(278, 15), rgb(208, 229, 255));
        EXPECT_EQ(grab.pixel(20, 300), rgb(85, 85, 85));
    }
}

} // namespace
