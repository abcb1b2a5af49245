// A line record of six values has the line width 255 (0.1 mm, a byte): it
// is drawn 25.5 mm wide, in the PNG and in the PDF (read at 254 dpi, a pixel
// a form unit), and a resave writes 255 again.

#include "tests/support/formtoolrun.h"
#include "tests/support/renderedpages.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

TEST(LineWidth, SixValueRecordIsDrawnAndSavedWithWidth255)
{
    const QString form = testsupport::DataPath("/drawers/sixvalues.qvf");
    std::array<QImage, 2> pages;
    ASSERT_TRUE(testsupport::RenderPngAndPdf(form, 254, {}, &pages));
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(testsupport::kPngAndPdf[k]);
        // Down the middle of the line (x = 550, y = -500 on the form): one
        // dark band, 255 pixels high, centred on page row 550.
        const QImage &page = pages[k];
        std::vector<int> dark;
        for (int y = 0; y < page.height(); ++y) {
            if (qGray(page.pixel(50 + 550, y)) < 128)
                dark.push_back(y);
        }
        ASSERT_FALSE(dark.empty());
        EXPECT_EQ(int(dark.size()), dark.back() - dark.front() + 1) << "one band";
        EXPECT_NEAR(int(dark.size()), 255, 3);
        EXPECT_NEAR((dark.front() + dark.back()) / 2.0, 50 + 500, 3);
    }
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.qvf"));
    const QString text = dir.filePath(QStringLiteral("saved.txt"));
    ASSERT_EQ(testsupport::RunFormtool({QStringLiteral("resave"), form, saved}).exitCode, 0);
    ASSERT_EQ(testsupport::RunFormtool({QStringLiteral("unpack"), saved, text}).exitCode, 0);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\n100,-500,1000,-500,0,0,255,"));
}
