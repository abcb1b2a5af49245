/*
 * Fills, loads and saves the PDF preference block through the user settings. Loading lays down the
 * defaults first, then overwrites them with whatever stored values can be read, and finally
 * repairs a resolution or folder that came out unusable. Saving clears the group before writing it
 * again. All three functions return without effect on a null pointer.
 */
#include "output/pdf/pdfsettings.h"

#include "platform/settings.h"

#include <QDir>
#include <QStandardPaths>

namespace output::pdf {

namespace {

const QString &group()
{
    static const QString g = platform::registryKeyToGroup(QStringLiteral("Tavrin\\PDF\\PDF_PropData"));
    return g;
}

bool validDpi(int dpi)
{
    return dpi >= kMinPdfDpi && dpi <= kMaxPdfDpi;
}

} // namespace

void SetPdfDefaults(PDFPROPINFO *info)
{
    if (!info)
        return;
    if (!validDpi(info->nDpi))
        info->nDpi = kDefaultPdfDpi;
    if (info->szSaveFolder.isEmpty())
        info->szSaveFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Unlike the resolution and folder above, which are kept when usable, the confirmations are
    // overwritten whatever they held. Font embedding and the page range stay as the caller set
    // them.
    info->nSaveCheck = 1;
    info->nFileOverwrite = 1;
    info->nSaveToOpen = 1;
}

void LoadPdfSettings(PDFPROPINFO *info)
{
    if (!info)
        return;
    SetPdfDefaults(info);
    auto settings = platform::openUserSettings();
    settings->beginGroup(group());
    auto readInt = [&](const char *name, int *field) {
        const QVariant v = settings->value(QLatin1String(name));
        if (!v.isValid())
            return;
        bool ok = false;
        // Stored " 300 " reads as 300; a text that is no number leaves the default in the field.
        const int value = v.toString().trimmed().toInt(&ok);
        if (ok)
            *field = value;
    };
    readInt("DPI", &info->nDpi);
    if (const QVariant folder = settings->value(QStringLiteral("SaveFolder")); folder.isValid())
        info->szSaveFolder = folder.toString().left(kMaxSaveFolderLength);
    readInt("FontEmbedded", &info->nFontEmbedded);
    readInt("SaveChk", &info->nSaveCheck);
    readInt("FileOW", &info->nFileOverwrite);
    readInt("SaveToOpen", &info->nSaveToOpen);
    // The stored number replaced the checked default, so the range is tested again: a stored 50
    // becomes 600.
    if (!validDpi(info->nDpi))
        info->nDpi = kDefaultPdfDpi;
    // A stored empty folder: the root of the user's own files (a drive
    // letter means nothing here).
    if (info->szSaveFolder.isEmpty())
        info->szSaveFolder = QDir::homePath();
}

void SavePdfSettings(const PDFPROPINFO *info)
{
    if (!info)
        return;
    auto settings = platform::openUserSettings();
    // Done before beginGroup, since keys are taken relative to the open group.
    settings->remove(group());
    settings->beginGroup(group());
    settings->setValue(QStringLiteral("DPI"), QString::number(info->nDpi));
    settings->setValue(QStringLiteral("SaveFolder"), info->szSaveFolder.left(kMaxSaveFolderLength));
    settings->setValue(QStringLiteral("FontEmbedded"), QString::number(info->nFontEmbedded));
    settings->setValue(QStringLiteral("SaveChk"), QString::number(info->nSaveCheck));
    settings->setValue(QStringLiteral("FileOW"), QString::number(info->nFileOverwrite));
    settings->setValue(QStringLiteral("SaveToOpen"), QString::number(info->nSaveToOpen));
    settings->endGroup();
    settings->sync();
}

} // namespace output::pdf
