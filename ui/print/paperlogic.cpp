/*
 * Turns stored paper values into the state a paper dialog shows, and back again. SetValues fills
 * the members, the Choose and Spin methods change them, and Check, Result and Finish only read
 * them. Stored sizes are in 0.1 mm and portrait terms, while m_width and m_height hold the sheet
 * as it lies, in the unit m_unit names, so code that changes the orientation or the unit must
 * change both sizes with it. On OK, Check comes first, then Finish, which calls Result itself and
 * hands back warnings and a picture action for the caller to carry out.
 */
#include "ui/print/paperlogic.h"

#include "engine/base/papertable.h"
#include "engine/model/formdocument.h"
#include "output/print/papers.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace printdialogs {

// Doubling both sides of the fraction lets half the divisor be added in whole numbers: 2100 gives
// (420000 + 254) / 508 = 827. The product is formed in long long so that a large int cannot
// overflow.
int TenthsToHundredthInch(int tenths)
{
    const long long v = tenths;
    return int((v * 100 * 2 + 254) / (254 * 2));
}

// Not an exact inverse: 2100 becomes 827, and 827 comes back as 420216 / 200 = 2101.
int HundredthInchToTenths(int hundredths)
{
    const long long v = hundredths;
    return int((v * 254 * 2 + 100) / (100 * 2));
}

QString PaperDialogLogic::OrientationMessage()
{
    return QStringLiteral("用紙ｻｲｽﾞが「ﾕｰｻﾞｰ」で横向きの時は　高さより幅を大きくしてください");
}

QString PaperDialogLogic::ShrinkWarning()
{
    return QStringLiteral("印刷表示微調整（縮小）と　ﾋﾞｯﾄﾏｯﾌﾟﾃﾝﾌﾟﾚｰﾄ表示が設定されています。\n"
                          "印刷済み用紙への印刷は位置がずれる可能性があります。");
}

QStringList PaperDialogLogic::PaperNames()
{
    QStringList names{UserPaper()};
    QStringList table;
    ListPaperNames(table);
    return names + table;
}

// The folder is stored first because ShownTemplatePath, called further down, reads it. The unit
// goes back to tenths, so the stored sizes need no conversion here. A landscape A4 stored as 2100
// x 2970 is shown as 2970 x 2100.
void PaperDialogLogic::SetValues(const PaperValues &v, int foldOffered, const QString &formFolder)
{
    m_formFolder = formFolder;
    m_name = v.paperName;
    m_orientation = v.orientation ? 1 : 0;
    m_landscapeEnabled = true;
    // Shown as the sheet lies.
    m_width = m_orientation ? v.paperLength : v.paperWidth;
    m_height = m_orientation ? v.paperWidth : v.paperLength;
    m_unit = Tenths;
    m_colour = v.fillColour;
    // The stored form has no separate "no fill" value: an unset colour means 0, and the printer
    // area flag counts only when a colour is set.
    m_fill = v.fillColour == kColorNotSet ? 0 : (v.fillPrinterArea ? 2 : 1);
    m_firstPage = v.firstPage;
    m_shrink = v.shrink;
    m_foldOffered = foldOffered;
    // With fold-over not offered the state is -1, which makes ChooseFoldOver and SpinFoldCount do
    // nothing and Result return a count of 0.
    if (foldOffered == 1 || foldOffered == 2) {
        m_foldCount = v.foldCount;
        m_foldState = v.foldCount != 0 ? 1 : 0;
    } else {
        m_foldCount = 0;
        m_foldState = -1;
    }
    // Kept so that Check can tell a fold-over switched off in this session from one that was off
    // from the start.
    m_foldAtOpen = m_foldState;
    m_templateText = v.templatePath.isEmpty() ? QString() : ShownTemplatePath(v.templatePath);
    m_showInEditor = v.showInEditor;
    m_templateDisplay = v.templateDisplay;
    m_offsetX = v.offsetX;
    // The vertical offset is shown with the opposite sign to the stored one; Result negates it
    // again.
    m_offsetYShown = -v.offsetY;
}

// Takes tenths of a millimetre whatever unit is shown, and converts to that unit before storing.
void PaperDialogLogic::setSizes(int width, int height)
{
    if (m_unit == HundredthInch) {
        width = TenthsToHundredthInch(width);
        height = TenthsToHundredthInch(height);
    }
    m_width = width;
    m_height = height;
}

// Choosing the current name again returns early, so typed sizes and the orientation survive. A
// different name goes back to portrait, which fits the portrait sizes set below.
void PaperDialogLogic::ChoosePaper(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    m_orientation = 0;
    if (name == UserPaper()) {
        setSizes(2100, 2970);
        m_landscapeEnabled = false;
    } else {
        const PaperSize size = GetPaperSizeByName(name, 0, 0);
        setSizes(size.width, size.length);
        m_landscapeEnabled = true;
    }
}

// The exchange is done before the test, so the message appears when the sheet was wider than high
// while still portrait: 2970 x 2100 turns into 2100 x 2970. For the user paper, Check makes the
// same test again on OK.
QString PaperDialogLogic::ChooseOrientation(int orientation)
{
    orientation = orientation ? 1 : 0;
    if (orientation == m_orientation)
        return QString();
    m_orientation = orientation;
    std::swap(m_width, m_height);
    if (orientation == 1 && m_width < m_height)
        return OrientationMessage();
    return QString();
}

// A value other than HundredthInch counts as Tenths. The early return matters, because converting
// sizes already in the chosen unit would scale them a second time.
void PaperDialogLogic::ChooseUnit(int unit)
{
    unit = unit == HundredthInch ? HundredthInch : Tenths;
    if (unit == m_unit)
        return;
    m_unit = unit;
    if (unit == HundredthInch) {
        m_width = TenthsToHundredthInch(m_width);
        m_height = TenthsToHundredthInch(m_height);
    } else {
        m_width = HundredthInchToTenths(m_width);
        m_height = HundredthInchToTenths(m_height);
    }
}

// The colour test needs the old m_fill, so it runs before the new one is stored. Going back to 0
// leaves m_colour alone, and a colour picked earlier returns with the next fill.
void PaperDialogLogic::ChooseFill(int fill)
{
    // Coming from "なし" with no colour yet, the paper becomes white.
    if (fill != 0 && m_fill == 0 && m_colour == kColorNotSet)
        m_colour = RGB(255, 255, 255);
    m_fill = fill < 0 || fill > 2 ? 0 : fill;
}

// Switching on starts the count at 1, even if it was already on with a higher count.
void PaperDialogLogic::ChooseFoldOver(int on)
{
    if (m_foldState < 0)
        return;
    m_foldState = on ? 1 : 0;
    m_foldCount = on ? 1 : 0;
}

void PaperDialogLogic::SpinFirstPage(int delta)
{
    m_firstPage = std::max(0, m_firstPage + delta);
}

// Stops at both ends: a count of 4 with delta 1 stays 4. SetFoldCount stores its number unchecked,
// which is why Check tests the range again.
void PaperDialogLogic::SpinFoldCount(int delta)
{
    if (m_foldState != 1)
        return;
    m_foldCount = std::clamp(m_foldCount + delta, 1, 4);
}

QString PaperDialogLogic::BrowseFolder() const
{
    if (m_templateText.isEmpty())
        return m_formFolder;
    return QFileInfo(FullTemplatePath()).absolutePath();
}

QString PaperDialogLogic::ShownTemplatePath(const QString &chosen) const
{
    if (m_formFolder.isEmpty())
        return chosen;
    // Names on this system differ by case: only the form's own folder
    // spelled as it is makes a path relative.
    const QString folder = QDir::cleanPath(m_formFolder) + u'/';
    if (chosen.startsWith(folder, Qt::CaseSensitive))
        return chosen.mid(folder.size());
    return chosen;
}

// The reverse of ShownTemplatePath: relative text is resolved against the form's folder, and
// without such a folder it is only cleaned. Cleaning also settles the spelling that Finish
// compares with the document's template path.
QString PaperDialogLogic::FullTemplatePath() const
{
    const QString text = platform::toSlashes(m_templateText.trimmed());
    if (text.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(text) || m_formFolder.isEmpty())
        return QDir::cleanPath(text);
    return QDir::cleanPath(platform::resolvePath(m_formFolder, text));
}

// The first failing test decides the message and the focus. Sizes are tested for the user paper
// only, since Result takes a table paper's size from the table.
PaperDialogLogic::Refusal PaperDialogLogic::Check(const FormDocument &doc) const
{
    if (m_name == UserPaper()) {
        const int limit = kMaxSize;
        if (m_height < 1 || m_height > limit)
            return {QStringLiteral("用紙の高さは1～%1の値を入力してください").arg(limit), Height};
        if (m_width < 1 || m_width > limit)
            return {QStringLiteral("用紙の幅は1～%1の値を入力してください").arg(limit), Width};
        if (m_orientation == 1 && m_width < m_height)
            return {OrientationMessage(), Width};
    }
    if (m_foldState == 1 && (m_foldCount < 1 || m_foldCount > 4))
        return {QStringLiteral("折り返し印刷回数は１～４に設定してください。"), FoldCount};
    // Only a form that opened with fold-over on and now has it off is asked about its objects.
    if (m_foldAtOpen == 1 && m_foldState == 0) {
        const QString message = FoldOverObjectMessage(doc);
        if (!message.isEmpty())
            return {message, None};
    }
    return {};
}

PaperValues PaperDialogLogic::Result() const
{
    PaperValues v;
    v.paperName = m_name;
    // Works on copies, so the dialog keeps its shown sizes and unit if Finish refuses and it stays
    // open.
    int width = m_width, height = m_height;
    if (m_unit == HundredthInch) {
        width = HundredthInchToTenths(width);
        height = HundredthInchToTenths(height);
    }
    // Back to portrait terms; a table name takes the table's size.
    int paperWidth = m_orientation ? height : width;
    int paperLength = m_orientation ? width : height;
    const PaperSize size = GetPaperSizeByName(m_name, paperWidth, paperLength);
    v.paperWidth = size.width;
    v.paperLength = size.length;
    v.orientation = m_orientation;
    v.fillColour = m_fill == 0 ? kColorNotSet : m_colour;
    v.fillPrinterArea = m_fill == 2 ? 1 : 0;
    v.firstPage = m_firstPage;
    v.shrink = m_shrink;
    v.templateDisplay = m_templateDisplay;
    v.foldCount = m_foldState == 1 ? m_foldCount : 0;
    v.showInEditor = m_showInEditor;
    v.offsetX = m_offsetX;
    v.offsetY = -m_offsetYShown;
    v.templatePath = FullTemplatePath();
    return v;
}

// Leaves the dialog and the document as they are. The action stays Keep unless a branch below sets
// it, and a refusal leaves the other results not meant for use.
PaperDialogLogic::Outcome PaperDialogLogic::Finish(const FormDocument &doc) const
{
    Outcome out;
    out.values = Result();
    PaperValues &v = out.values;
    if (v.showInEditor && v.shrink)
        out.warnings << ShrinkWarning();
    const UnderlaySettings &underlay = doc.underlay;
    // Without a path nothing can be shown in the editor. Free is asked for only when the document
    // holds a picture or counts one as loaded.
    if (v.templatePath.isEmpty()) {
        v.showInEditor = 0;
        if (underlay.m_bTemplateLoaded || !underlay.m_templateImage.isNull())
            out.action = TemplatePicture::Free;
        return out;
    }
    const bool changed = v.templatePath != underlay.m_strTemplateFile;
    const bool loaded = underlay.m_bTemplateLoaded && !changed;
    // Shown in the editor, or in the preview or the print: the picture is
    // needed now, as the form reader loads it when the form is opened again.
    const bool wanted = v.showInEditor || v.templateDisplay > 0;
    // An unchanged path needs no work if its picture is loaded or nobody wants it. A changed path
    // goes on to the load even when unwanted, so that a refused one is caught now.
    if (!changed && (loaded || !wanted))
        return out;
    // The load gets the sheet as it lies, so the portrait sizes in v are swapped again for
    // landscape.
    const int width = v.orientation ? v.paperLength : v.paperWidth;
    const int height = v.orientation ? v.paperWidth : v.paperLength;
    TemplateLoad load = LoadTemplatePicture(doc, v.templatePath, width, height);
    // Only a newly entered path holds the dialog open. A refused path that was already the
    // document's falls through to the failure branch below.
    if (load.status == TemplateLoad::Refused && changed) {
        out.refusal = {load.message, TemplatePath};
        return out;
    }
    if (!wanted) {
        out.action = TemplatePicture::Free;
        return out;
    }
    // The path stays in the values; only the display in the editor is switched off and the picture
    // freed.
    if (load.status != TemplateLoad::Loaded) {
        if (v.showInEditor)
            out.warnings << TemplateFailedMessage();
        v.showInEditor = 0;
        out.action = TemplatePicture::Free;
        return out;
    }
    out.action = TemplatePicture::Replace;
    out.picture = std::move(load.image);
    return out;
}

} // namespace printdialogs
