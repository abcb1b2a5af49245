// The paper and operation settings the designer's dialogs edit: reading them
// from the form, the fold-over object check and the template picture.

#include "engine/edit/papersettings.h"

#include "engine/chart/graphobj.h"
#include "engine/image/imagepath.h"
#include "engine/model/documentimages.h"
#include "engine/model/formdocument.h"
#include "engine/model/printobjs.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

// Stored values go over unchanged except the orientation: a non-zero one becomes 1, because the
// dialog's values know just 0 and 1 and are compared field by field. ApplyPaperValues takes the
// same struct back, so a setting added here needs its counterpart there.
PaperValues ReadPaperValues(const FormDocument &doc)
{
    const PaperSettings &p = doc.paper;
    const UnderlaySettings &u = doc.underlay;
    PaperValues v;
    v.paperName = p.m_szPaperName;
    v.paperLength = p.m_nPaperHeight;
    v.paperWidth = p.m_nPaperWidth;
    v.orientation = p.m_nOrientation ? 1 : 0;
    v.fillColour = p.m_clrPaper;
    v.fillPrinterArea = p.m_nPaperFillArea;
    v.firstPage = p.m_nFirstPageNumber;
    v.shrink = p.m_bShrinkOnPrint;
    v.templateDisplay = p.m_nTemplateShow;
    v.foldCount = p.m_nFoldCount;
    v.showInEditor = u.m_bTemplateEnabled;
    v.offsetX = u.m_nTemplateOffsetX;
    v.offsetY = u.m_nTemplateOffsetY;
    v.templatePath = u.m_strTemplateFile;
    return v;
}

// The sheet type is tested before the objects, so a ladder form that also holds a table reports 2,
// not 1. One table is enough, and the scan stops at it.
int FoldOverAvailability(const FormDocument &doc)
{
    if (doc.layout.m_nSheetType == 2)
        return 2;
    for (const CDrawObj *object : doc.m_objects) {
        if (object->m_nPrintType == kPrintTable)
            return 1;
    }
    return 0;
}

namespace {

constexpr int kFoldPage = 9;   // "全頁に１（折返用)"

QString tagMessage(const QString &kind, const QString &tag)
{
    // The tag is joined on rather than passed through arg(), so a percent sign typed into a tag
    // cannot be taken for a placeholder.
    return kind + QStringLiteral("のタグ名【") + tag
        + QStringLiteral("】アイテムの表示ページに、\n「全頁に１（折返用)」が設定されています。\n"
                         "設定を見直してください。");
}

QString countMessage(const QString &kind, int count)
{
    // The arg() call binds to the literal alone, before the kind is put in front of it.
    return kind + QStringLiteral("のアイテムの【%1個】の表示ページに、\n「全頁に１（折返用)」が"
                                 "設定されています。\n設定を見直してください。")
                      .arg(count);
}

} // namespace

// Text fields, images, barcodes and charts end the search at once with their tag, while lines,
// free lines and static texts are just counted until the loop is done. A tagged object therefore
// wins even when it comes after counted ones. With two lines, one static text and three more
// lines, all on page 9, the message counts 5 lines and leaves the static text out.
QString FoldOverObjectMessage(const FormDocument &doc)
{
    int countedType = -1;
    int count = 0;
    for (CDrawObj *object : doc.m_objects) {
        const int type = object->m_nPrintType;
        if (type == kPrintChart) {
            // A chart keeps its page mode and tag in its own settings, so it is tested here and
            // never reaches the visitor below. One that fails the cast is passed over.
            const auto *chart = dynamic_cast<const CGraphObj *>(object);
            if (chart && chart->Data.Setting.PageDisplayMode == kFoldPage)
                return tagMessage(QStringLiteral("グラフ"), chart->Data.Tag);
            continue;
        }
        QString message;
        VisitPrintObject(object, [&](auto &typed) {
            // The test is made at compile time for each object type, so types without a display
            // page get an empty body. The return inside leaves the lambda, not the search: the
            // message stays empty and the loop goes on to the next object.
            if constexpr (requires { typed.m_data.m_nPageDisp; }) {
                if (typed.m_data.m_nPageDisp != kFoldPage)
                    return;
                QString tag;
                // A type without a tag field still gets its message, with nothing between the
                // brackets.
                if constexpr (requires { typed.m_data.m_strTag; })
                    tag = typed.m_data.m_strTag;
                // The wording follows the stored print type, which is how stamps and bitmaps come
                // to share one text. Other kinds set to page 9 leave the message empty and do not
                // hold up the search.
                switch (type) {
                case kPrintText: message = tagMessage(QStringLiteral("テキスト"), tag); break;
                case kPrintBitmap:
                case kPrintStamp: message = tagMessage(QStringLiteral("イメージ"), tag); break;
                case kPrintBarcode: message = tagMessage(QStringLiteral("バーコード"), tag); break;
                case kPrintLine:
                case kPrintPolyLine:
                case kPrintStatic:
                    // Only the kind of the first such object is counted.
                    if (countedType < 0)
                        countedType = type;
                    if (countedType == type)
                        ++count;
                    break;
                default: break;
                }
            }
        });
        if (!message.isEmpty())
            return message;
    }
    if (count == 0)
        return QString();
    switch (countedType) {
    case kPrintLine: return countMessage(QStringLiteral("四角・線"), count);
    case kPrintPolyLine: return countMessage(QStringLiteral("自由線"), count);
    default: return countMessage(QStringLiteral("スタティック"), count);
    }
}

QString TemplateFailedMessage()
{
    return QStringLiteral("テンプレートファイル名が正しくありません。[用紙]→[用紙サイズ・向]から指定して"
                          "ください。");
}

// The result starts as Failed and turns to Loaded at the very end, so an early return needs no
// status of its own. The caller passes the paper already turned: for a landscape A4 sheet,
// SyncTemplatePicture hands over 2970 x 2100.
TemplateLoad LoadTemplatePicture(const FormDocument &doc, const QString &path, int paperWidth,
                                 int paperHeight)
{
    TemplateLoad result;
    // As the form reader will look for it when the form is opened again.
    const imagepath::ImageFolders folders = TemplateFoldersOf(doc);
    const QString name = platform::toSlashes(path);
    const imagepath::ResolvedImagePath resolved = imagepath::resolveImagePath(folders, name);
    // A file that exists but lies outside the form's folders is answered with the folder to use,
    // while a missing one falls through to the general failure text. With no form folder known
    // there is none to name, so the existence test is left out.
    if (resolved.status == imagepath::ImagePathStatus::Refused
        || (resolved.status != imagepath::ImagePathStatus::Local && !folders.formFolder.isEmpty()
            && QFileInfo::exists(name))) {
        result.status = TemplateLoad::Refused;
        QString where = QDir::toNativeSeparators(folders.formFolder);
        const QString images = imagepath::activeImageFolder(folders);
        // The inserted piece closes one quotation bracket and opens the next, because the sentence
        // below supplies the outer pair. An image folder equal to the form folder is not named
        // twice.
        if (!images.isEmpty() && images != folders.formFolder)
            where += QStringLiteral("」か「") + QDir::toNativeSeparators(images);
        result.message = QStringLiteral("テンプレートはフォームのフォルダ「%1」の中から指定してください。")
                             .arg(where);
        return result;
    }
    // Set ahead of the remaining checks so that each failure below carries it; success clears it
    // again.
    result.message = TemplateFailedMessage();
    if (resolved.status != imagepath::ImagePathStatus::Local)
        return result;
    QByteArray bytes;
    // Reads the resolved path, the one the folder check accepted, not the name as typed. A file
    // that reads without error but is empty counts as a failure.
    if (imageload::readImageFile(resolved.path, &bytes) != imageload::ImageError::None
        || bytes.isEmpty())
        return result;
    imageload::DecodedImage image;
    // The decoder is chosen by the leading bytes, so a wrong file extension does no harm.
    const bool bitmap = bytes.startsWith("BM");
    const imageload::ImageError error = bitmap ? imageload::ReadDibFile(bytes, &image)
                                               : imageload::ReadPictureImage(bytes, &image);
    if (error != imageload::ImageError::None || image.isNull())
        return result;
    if (bitmap && !image.hasPhysicalSize()) {
        // A bitmap that states no resolution covers the paper as it lies.
        image.physWidth = paperWidth;
        image.physHeight = paperHeight;
    }
    result.status = TemplateLoad::Loaded;
    result.image = std::move(image);
    result.message.clear();
    return result;
}

OperationValues ReadOperationValues(const FormDocument &doc)
{
    const FormOptions &o = doc.options;
    OperationValues v;
    v.printPassword = doc.locks.m_strPrintPassword;
    v.selectLockPassword = doc.locks.m_strSelectLockPassword;
    // Inverted here and inverted back in ApplyOperationValues, so both places must change
    // together. The passwords above are passed on exactly as the form holds them.
    v.dataEdits = o.m_bDisableLockUpdate ? 0 : 1;
    v.cache = o.m_bCache;
    v.copies = o.m_nPrintCopies;
    v.duplex = o.m_nPrintPhase;
    v.printer = o.m_strPrintDevice;
    v.tray = o.m_nPrintDefaultSource;
    v.spoolSplit = o.m_bSpoolSep;
    return v;
}
