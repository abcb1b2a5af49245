// A user gives an image the picture of the form's image list and draws a
// barcode, in the real main window: the image's sheet (double click) opens on
// its own page, "イメージリスト参照" lists the list's entry, OK names it
// "[PNG1]" and one Ctrl+Z takes it back; a barcode drawn with the tool opens
// its sheet on the barcode page; "イメージリスト編集" edits the list.

#include "designer/props/barcodepage.h"
#include "designer/props/editpropsheet.h"
#include "designer/props/imagepage.h"
#include "tests/support/testpaths.h"
#include "ui/image/imagedialogs.h"
#include "journey.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace journey;

CBitmapPrntObj *firstImage(const std::vector<CDrawObj *> &objects)
{
    for (CDrawObj *object : objects) {
        if (auto *image = dynamic_cast<CBitmapPrntObj *>(object))
            return image;
    }
    return nullptr;
}

TEST(JourneyImageBarcode, ImageTakesAListEntryAndABarcodeOpensOnItsPage)
{
    QTemporaryDir work;
    ASSERT_TRUE(QFile::copy(testsupport::DataPath("/image/black.png"),
                            QDir(work.path()).filePath(QStringLiteral("black.png"))));
    const QString form = QDir(work.path()).filePath(QStringLiteral("images.qvf"));
    ASSERT_TRUE(WriteFormText(form, FormHead()
                                        + QStringLiteral("@BitmapList\n\"\",\"\"\n\"PNG1\",\"black.png\"\n\n"
                                                         "@Bitmap\n\"logo\",\"a.png\",100,-100,500,-300,0,0,0\n\n")));
    ModalWatcher modals;
    Designer d(form);
    ASSERT_TRUE(d.started);
    CBitmapPrntObj *image = firstImage(d.objects());
    ASSERT_NE(image, nullptr);

    // The image's sheet: "イメージリスト参照" lists PNG1; the user picks it.
    QStringList listed;
    QString shownFile;
    int firstPage = 0;
    modals.work = [&](QDialog &dialog) {
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet)
            return false;
        firstPage = sheet->ActivePage() ? sheet->ActivePage()->DialogId() : 0;
        auto *page = dynamic_cast<CImagePropPage *>(sheet->ActivePage());
        if (!page)
            return false;
        // The file selection opens modally from the page; it is answered
        // once it is up.
        auto *answer = new QTimer(sheet);
        answer->setInterval(5);
        QObject::connect(answer, &QTimer::timeout, [&listed, answer] {
            auto *choose = dynamic_cast<CImageFileSelDlg *>(QApplication::activeModalWidget());
            if (!choose)
                return;
            answer->stop();
            for (int i = 0; i < choose->List()->count(); ++i)
                listed << choose->List()->item(i)->text();
            choose->List()->setCurrentRow(0);
            choose->accept();
        });
        answer->start();
        page->ListButton()->click();
        shownFile = page->FileEdit()->text();
        sheet->PressOk();
        return true;
    };
    d.doubleClick(300, -200);
    modals.work = nullptr;
    EXPECT_EQ(firstPage, 144);
    EXPECT_EQ(listed, QStringList{QStringLiteral("PNG1 black.png")});
    EXPECT_EQ(shownFile, QStringLiteral("[PNG1]"));
    EXPECT_EQ(image->m_data.m_strFile, QStringLiteral("[PNG1]"));
    EXPECT_TRUE(ShowsChanged(d));
    d.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(image->m_data.m_strFile, QStringLiteral("a.png"));

    // A barcode drawn with the tool: its sheet opens on the barcode page.
    QString barcodeType;
    modals.work = [&](QDialog &dialog) {
        auto *sheet = dynamic_cast<CEditPropSheet *>(&dialog);
        if (!sheet)
            return false;
        firstPage = sheet->ActivePage() ? sheet->ActivePage()->DialogId() : 0;
        if (auto *page = dynamic_cast<CBarCodePropPage *>(sheet->ActivePage()))
            barcodeType = page->Logic().typeName;
        sheet->PressOk();
        return true;
    };
    firstPage = 0;
    d.command(32780);
    d.drag(1000, -1000, 1500, -1200);
    modals.work = nullptr;
    EXPECT_EQ(firstPage, 380);
    EXPECT_FALSE(barcodeType.isEmpty());

    // "イメージリスト編集": the list emptied and filled again; OK marks the form changed.
    d.app->document()->SetModifiedFlag(false);
    QString listTitle;
    modals.work = [&](QDialog &dialog) {
        auto *list = dynamic_cast<CImageListDlg *>(&dialog);
        if (!list)
            return false;
        listTitle = list->windowTitle();
        list->Button(1057)->click();
        list->Button(1056)->click();
        list->accept();
        return true;
    };
    d.command(32809);
    modals.work = nullptr;
    EXPECT_EQ(listTitle, QStringLiteral("イメージリストの編集"));
    EXPECT_TRUE(d.app->document()->isModified());
    EXPECT_EQ(d.engine().m_doc.imageList.m_imageIds[0], QStringLiteral("PNG1"));
}

} // namespace
