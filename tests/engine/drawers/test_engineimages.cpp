// The engine's image services: its image list decoded from the form's image
// folder, references drawn from the slots, the folder switch, and the slots
// emptied with the form.

#include "engine/device/fdc.h"
#include "engine/run/engineimages.h"
#include "engine/run/showctrl.h"
#include "platform/dc/recordingdc.h"

#include "imagefixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own folder tree, engine and recorder. The picture sizes make the expected
// widths easy to derive: 100 pixels at 3937 per metre are 25.4 mm, which is 254 in tenths of a
// millimetre.
class EngineImagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("img");
        QDir(dir.path()).mkpath("alt");
        fixtures::writeFile(dir.path() + "/img/logo.bmp", fixtures::makeBmp24(100, 100, 3937));
        fixtures::writeFile(dir.path() + "/img/seal.png", fixtures::makePng(378, 189, 3780));
        fixtures::writeFile(dir.path() + "/alt/logo.bmp", fixtures::makeBmp24(50, 50, 3937));
        engine.m_doc.header.m_strFormPath = dir.path() + "/form.qvf";
        engine.m_doc.imageList.m_strImageFolder = "img";  // relative: taken from the form's folder
        // Three entries are declared but gone.png is never written, so one of them cannot load.
        engine.m_doc.imageList.m_nImageCount = 3;
        engine.m_doc.imageList.m_imageIds[0] = "LOGO";
        engine.m_doc.imageList.m_imageFiles[0] = "logo.bmp";
        engine.m_doc.imageList.m_imageIds[1] = "seal";
        engine.m_doc.imageList.m_imageFiles[1] = "seal.png";
        engine.m_doc.imageList.m_imageIds[2] = "gone";
        engine.m_doc.imageList.m_imageFiles[2] = "gone.png";
        dc.AttachDC(&gdi);
    }

    QTemporaryDir dir;
    CShowCtrl engine;
    // The recorder is declared before the device attached to it, so it is destroyed after it.
    platform::RecordingDC gdi;
    CFDC dc;
};

} // namespace

TEST_F(EngineImagesTest, ListIsDecodedOnceAndDrawnFromItsSlots)
{
    EXPECT_EQ(LoadImageList(&engine), 2);
    // The list keeps a slot for an entry that failed, so indexes still match the ids; the return
    // value above counts only the two that loaded.
    ASSERT_EQ(engine.m_doc.imageList.m_images.list.size(), 3u);
    EXPECT_EQ(engine.m_doc.imageList.m_images.list[2].kind, ImageListEntry::Kind::Empty);

    RECT rect {0, 1000, 1000, 0};
    ASSERT_EQ(DrawImage(&dc, &engine, "[logo]", &rect, 2), 1);
    EXPECT_EQ(rect.right, 254);
    EXPECT_EQ(gdi.callsStartingWith("StretchDIBits(").size(), 1);
    // 378 pixels at 3780 per metre are 100 mm, so the right edge comes back as 1000. The reference
    // also differs from the id in case.
    RECT seal {0, 1000, 2000, 0};
    ASSERT_EQ(DrawImage(&dc, &engine, "[SEAL]", &seal, 2), 1);
    EXPECT_EQ(seal.right, 1000);
    // An entry that did not load draws the missing-image mark.
    gdi.clear();
    RECT gone {0, 1000, 1000, 0};
    ASSERT_EQ(DrawImage(&dc, &engine, "[gone]", &gone, 0), 1);
    EXPECT_EQ(gdi.callsStartingWith("LineTo(").size(), 6);
    // Bracketed references are served from the slots and add nothing to the cache that drawing by
    // file name fills.
    EXPECT_TRUE(engine.m_doc.imageList.m_images.cache.entries().empty());
}

TEST_F(EngineImagesTest, FileNamesUseTheActiveFolder)
{
    RECT rect {0, 1000, 1000, 0};
    ASSERT_EQ(DrawImage(&dc, &engine, "logo.bmp", &rect, 2), 1);
    EXPECT_EQ(rect.right, 254);
    engine.m_doc.imageList.m_strImageFolder2 = dir.path() + "/alt";
    engine.m_doc.imageList.m_bImageFolderSwitch = 1;
    RECT alt {0, 1000, 1000, 0};
    ASSERT_EQ(DrawImage(&dc, &engine, "logo.bmp", &alt, 2), 1);
    EXPECT_EQ(alt.right, 127);
    // The same file name gave one entry per folder, so after the switch the 50-pixel picture is
    // drawn, 127 units wide, and not the cached one of 254.
    EXPECT_EQ(engine.m_doc.imageList.m_images.cache.entries().size(), 2u);
    ClearImageCache(&engine);
    EXPECT_TRUE(engine.m_doc.imageList.m_images.cache.entries().empty());
}

TEST_F(EngineImagesTest, UrlsAreRefusedUnlessTheHostAllowsThem)
{
    gdi.clear();
    RECT rect {0, 1000, 1000, 0};
    ASSERT_EQ(DrawImage(&dc, &engine, "http://127.0.0.1:1/a.png", &rect, 0), 1);
    // A refused URL still returns 1 and draws the same six lines as an empty slot.
    EXPECT_EQ(gdi.callsStartingWith("LineTo(").size(), 6);
    EXPECT_FALSE(ImageContextOf(&engine).folders.allowUrls);
}

TEST_F(EngineImagesTest, DesignCanvasShowsTheBitmapMark)
{
    engine.m_bDesignDisplay = 1;
    RECT rect {0, 1000, 1000, 0};
    ASSERT_EQ(DrawImage(&dc, &engine, "missing.png", &rect, 0), 1);
    // In design display a missing picture is marked by a stretched bitmap instead of the six
    // lines.
    EXPECT_EQ(gdi.callsStartingWith("StretchBlt(").size(), 1);
}

TEST_F(EngineImagesTest, ClearingTheFormEmptiesTheSlots)
{
    LoadImageList(&engine);
    engine.ClearForm();
    EXPECT_TRUE(engine.m_doc.imageList.m_images.list.empty());
    EXPECT_EQ(engine.m_doc.imageList.m_nImageCount, 0);
    RECT rect {0, 1000, 1000, 0};
    gdi.clear();
    ASSERT_EQ(DrawImage(&dc, &engine, "[logo]", &rect, 0), 1);
    EXPECT_EQ(gdi.callsStartingWith("LineTo(").size(), 6);
}
