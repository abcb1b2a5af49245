// The control forms of the sample set in the window host: every page steps
// forward and back through the page bar, each drawn on the screen. A page of
// another stretch opens that stretch's form on the control's device, which a
// paint has just left: the device must not keep the painter it lent.

#include "control/window/controldialogs.h"
#include "control/window/previewwind.h"
#include "control/window/tavrinxwidget.h"
#include "tests/support/gui.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWaitBound = 15000;  // ms: a bound, not a pause

class QuietDialogs : public ControlDialogs
{
public:
    void ShowMessage(QWidget *, const QString &text) override { messages.append(text); }
    void EditPrintOffsets(QWidget *, const QString &, const QString &) override {}
    QString AskArchivePassword(QWidget *) override { return QString(); }
    QStringList messages;
};

// The packed sample set the build writes (target "samples").
QString sampleWeb()
{
    return QDir::cleanPath(testsupport::ToolPath("/../out/samples/web"));
}

// Dark pixels on the paper of a grab: a drawn page has some.
int darkPixels(const QImage &grab)
{
    int dark = 0;
    for (int y = 40; y < grab.height(); y += 2) {
        for (int x = 0; x < grab.width(); x += 2) {
            if (qGray(grab.pixel(x, y)) < 100)
                ++dark;
        }
    }
    return dark;
}

class ControlFormPages : public ::testing::TestWithParam<const char *>
{
};

TEST_P(ControlFormPages, EveryPageStepsForwardAndBackInTheWindow)
{
    const QString form = QString::fromUtf8(GetParam());
    const QString web = sampleWeb();
    ASSERT_TRUE(QFileInfo::exists(web + QStringLiteral("/qvf/") + form + QStringLiteral(".qvf")))
        << "build the target \"samples\" first: " << web.toStdString();

    QuietDialogs dialogs;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *control = new TavrinXWidget(&dialogs, &window);
    layout->addWidget(control);
    window.resize(800, 600);
    control->SetHostWindow(&window);
    const auto call = [&](const char *method, const QString &argument) {
        return control->control().Invoke(QString::fromUtf8(method), {argument}).toBool();
    };
    QSignalSpy shown(control, &TavrinXWidget::firstPageShown);
    call("SetHomePath", web);
    call("open", QStringLiteral("qvf/") + form + QStringLiteral(".qvf"));
    call("setData", QStringLiteral("Data/") + form + QStringLiteral(".csv"));
    call("printReport", QStringLiteral("0"));
    window.show();
    ASSERT_TRUE(shown.wait(kWaitBound));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'\n').toStdString();

    const int pages = control->GetRunPageCount();
    ASSERT_GE(pages, 2) << form.toStdString();
    QScrollBar *bar = control->pageBar();
    std::vector<QImage> forward;
    QCoreApplication::processEvents();
    forward.push_back(control->grab().toImage());
    for (int page = 2; page <= pages; ++page) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        ASSERT_EQ(control->preview()->GetPage(), page) << form.toStdString();
        // grab() paints the page now, on the device the step left behind.
        forward.push_back(control->grab().toImage());
    }
    for (int page = pages - 1; page >= 1; --page) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        ASSERT_EQ(control->preview()->GetPage(), page) << form.toStdString();
        const QImage back = control->grab().toImage();
        // A page looks the same whichever way it was reached, page 1's first
        // paint included: the form shown first is set up as a step sets it.
        EXPECT_EQ(back, forward[size_t(page - 1)]) << form.toStdString() << " page " << page;
    }
    for (int page = 1; page <= pages; ++page)
        EXPECT_GT(darkPixels(forward[size_t(page - 1)]), 200) << form.toStdString() << " page " << page;
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'\n').toStdString();
}

std::string caseName(const ::testing::TestParamInfo<const char *> &info)
{
    static const char *const names[] = {"SwitchForm", "MixedSwitchForm", "MultiPageForm"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(SampleSet, ControlFormPages,
                         ::testing::Values("SW_スイッチフォーム", "SW_スイッチフォーム混合",
                                           "MP_マルチページフォーム"),
                         caseName);

} // namespace
