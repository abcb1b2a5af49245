// The logic of the wizard's pages; the sheet's part is in wizardflow.cpp.

#include "designer/wizard/newname.h"
#include "designer/wizard/wizardflow.h"

#include "engine/base/papertable.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdint>

namespace wizard {

// --- Step0 -------------------------------------------------------------------

void Step0Logic::SetFileKind(int kind)
{
    // A value other than 1 counts as 0. The creation mode is reset along with the kind, so a mode
    // picked earlier is lost and has to be set after this call.
    fileKind = kind == 1 ? 1 : 0;
    creationMode = fileKind == 1 ? kModeSpecial : kModeBlank;
}

void Step0Logic::OnSetActive()
{
    buttons = kNext;
    m_flow.TrimPages(1);
    if (m_flow.presetFlag)
        m_flow.TrimPages(3);
}

// The name is checked before the wizard may move on. CheckNewName runs first, but its result is
// used only after the empty name and the bad characters have been reported. A positive result
// means no home folder is set, a negative one that the file exists already.
Move Step0Logic::OnKillActive()
{
    constexpr int kNameEdit = 1062;
    int check = CheckNewName(m_flow.workFolder, nameText);
    if (nameText.isEmpty()) {
        m_flow.Message(QStringLiteral("ファイル名を入力してください。"), kNameEdit);
        return Move::Stay;
    }
    if (HasBadNameCharacter(nameText)) {
        m_flow.Message(BadNameMessage(), kNameEdit);
        return Move::Stay;
    }
    if (check > 0) {
        m_flow.Message(QStringLiteral("PRTファイルを保存するホームディレクトリが設定されていません。\n"
                                      "ホームディレクトリを設定してください。"));
        // The folder is chosen right here, and the wizard goes on with the
        // name typed; only a cancelled choice ends it.
        const QString folder = m_flow.chooseWorkFolder ? m_flow.chooseWorkFolder() : QString();
        if (folder.isEmpty())
            return Move::EndCancel;
        m_flow.workFolder = folder;
        // The name is checked again because the newly chosen folder may already hold a file of
        // that name. A negative result then falls through to the test below.
        check = CheckNewName(folder, nameText);
        if (check > 0)
            return Move::EndCancel;
    }
    if (check < 0) {
        m_flow.Message(
            QStringLiteral("そのファイルはすでに存在します。別のファイル名を指定してください。"),
            kNameEdit);
        return Move::Stay;
    }
    fileName = FormFileName(nameText);
    if (fileKind == 1) {
        // A special kind other than the Excel template needs no further page, and with presetFlag
        // even the template ends here. The Excel template goes on with the pages of kModeBlank,
        // although creationMode may hold kModeSpecial.
        if (specialKind != kExcelTemplate || m_flow.presetFlag)
            return Move::EndFinish;
        m_flow.AddNextPages(kModeBlank, 0);
    } else {
        m_flow.AddNextPages(creationMode, 0);
    }
    return Move::Go;
}

// --- Step1 -------------------------------------------------------------------

void Step1Logic::EnableCsvControls(bool on)
{
    csvControlsEnabled = on;
    if (!on) {
        dataFilePath.clear();
        m_flow.dataFilePath.clear();
        titleLineText = QStringLiteral("0");
        openButtonEnabled = false;
    }
    if (!dataFilePath.isEmpty())
        openButtonEnabled = true;
}

void Step1Logic::ChooseFile(const QString &path)
{
    if (path.isEmpty())
        return;
    m_flow.dataFilePath = path;
    dataFilePath = path;
    DetectTitleLine();
}

// The flow's number starts at 1 and keeps that value when there is no path or the file cannot be
// read; the text and the button are then left alone. A detected 0 means that no title line was
// found.
void Step1Logic::DetectTitleLine()
{
    m_flow.titleLineNumber = 1;
    if (m_flow.dataFilePath.isEmpty())
        return;
    // The namespace is needed: inside the class the member of the same name hides the free
    // function.
    const std::optional<int> found = wizard::DetectTitleLine(m_flow.dataFilePath);
    if (!found)
        return;
    m_flow.titleLineNumber = *found;
    titleLineText = QString::number(*found);
    // CheckTitleLine puts this text back when it refuses what was typed.
    savedTitleText = titleLineText;
    openButtonEnabled = true;
}

bool Step1Logic::CheckTitleLine()
{
    constexpr int kTitleEdit = 1024;
    bool refused = false;
    // An empty text passes, since all_of holds for an empty range, and counts as 0 below.
    // Full-width digits are refused because the range is plain ASCII.
    const bool digits = std::all_of(titleLineText.cbegin(), titleLineText.cend(),
                                    [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits) {
        m_flow.Message(QStringLiteral("数字を入力してください"), kTitleEdit);
        refused = true;
    } else {
        // More digits than a line count can have name no line of the file.
        bool ok = true;
        const qint64 number = titleLineText.isEmpty() ? 0 : titleLineText.toLongLong(&ok);
        // Lines are counted from 1, so -1 matches none and an overflowing number is refused when
        // the file can be read. 0 is accepted without opening the file, and a file that cannot be
        // opened is not held against the number.
        if (!TitleLineHasData(m_flow.dataFilePath, ok ? number : -1)) {
            m_flow.Message(QStringLiteral("指定した行にデータがありません。"), kTitleEdit);
            refused = true;
        }
    }
    if (refused)
        titleLineText = savedTitleText;
    return !refused;
}

QString Step1Logic::FileToOpen() const
{
    if (dataFilePath.isEmpty() || !QFileInfo::exists(dataFilePath))
        return QString();
    return dataFilePath;
}

void Step1Logic::OnSetActive()
{
    const int mode = m_flow.step0.creationMode;
    // The two copy modes end on this page, so they get Finish where the others get Next.
    buttons = mode == kModeLayout || mode == kModeTemplate ? kBack | kFinish : kBack | kNext;
    m_flow.TrimPages(2);
    m_flow.TrimPages(3);
    // The path must be taken over before EnableCsvControls, which decides on the open button by it
    // and may clear both copies.
    dataFilePath = m_flow.dataFilePath;
    EnableCsvControls(dataPrepared == 1);
    titleLineShown = 0;
    if (m_flow.step0.fileKind == 1 && m_flow.step0.specialKind == kExcelTemplate) {
        look = Look::ExcelTemplate;
    } else if (mode == kModeLayout || mode == kModeTemplate) {
        look = Look::CopyModes;
    } else {
        look = Look::Blank;
        titleLineShown = 1;
    }
}

Move Step1Logic::OnKillActive()
{
    // The typed text counts only in the blank look. In the other looks the number already in the
    // flow stays. An empty text becomes 0, which later pages take as a file without titles.
    if (titleLineShown == 1)
        m_flow.titleLineNumber = titleLineText.toInt();
    return Move::Go;
}

Move Step1Logic::OnWizardNext()
{
    // For the Excel template this is the last page, so its Next button finishes the wizard.
    if (m_flow.step0.fileKind == 1 && m_flow.step0.specialKind == kExcelTemplate)
        return Move::EndFinish;
    m_flow.AddNextPages(m_flow.step0.creationMode, 1);
    return Move::Go;
}

void Step1Logic::OnWizardBack()
{
    m_flow.backFlags[0] = 1;
}

Move Step1Logic::OnWizardFinish()
{
    // The title line typed last counts, as when the page is left.
    OnKillActive();
    m_flow.MapLabelToSticker();
    m_flow.SetAutoObjectRequests();
    return Move::EndFinish;
}

// --- Step2 and Step4 ------------------------------------------------------------

const std::array<ReadyLayout, 9> &ReadyLayouts()
{
    static const std::array<ReadyLayout, 9> layouts = {{
        {1001, u"請求書形式", u"A4縦【集計表】", u"T_SeikyuA4"},
        {1000, u"請求書形式", u"B5横【集計表】", u"T_SeikyuB5L"},
        {1048, u"一覧表", u"A4縦【集計表】", u"T_ItiranA4"},
        {1049, u"一覧表", u"A4横【集計表】", u"T_ItiranA4L"},
        {1050, u"折り返し表", u"A4横【集計表】", u"T_CodeA4"},
        {1269, u"一覧表", u"A4縦【ﾗﾀﾞｰﾀｲﾌﾟ】", u"L_A4"},
        {1006, u"納品請求書", u"A4縦【ｼｰﾙﾀｲﾌﾟ】\n単票", u"S_NohinA4"},
        {1270, u"指定伝票", u"ﾕｰｻﾞｰｻｲｽﾞ【ｼｰﾙﾀｲﾌﾟ】\n単票", u"S_Sitei"},
        {1271, u"ラベル（3列×7行）", u"A4縦【ｼｰﾙﾀｲﾌﾟ】", u"S_AddA4"},
    }};
    return layouts;
}

void Step2Logic::StoreName()
{
    // An index outside the table, such as one for no selection, leaves the earlier name in place.
    if (layoutIndex >= 0 && layoutIndex < int(ReadyLayouts().size()))
        layoutName = QString::fromUtf16(ReadyLayouts()[size_t(layoutIndex)].name);
}

void Step2Logic::OnSetActive()
{
    buttons = m_flow.presetFlag ? kBack | kFinish : kBack | kNext;
}

Move Step2Logic::OnWizardNext()
{
    StoreName();
    return Move::Go;
}

void Step2Logic::OnWizardBack()
{
    m_flow.backFlags[0] = 1;
}

Move Step2Logic::OnWizardFinish()
{
    StoreName();
    return Move::EndFinish;
}

void Step4Logic::Choose(int index, const QString &name)
{
    chosenIndex = index;
    chosenName = name;
}

void Step4Logic::OnSetActive()
{
    buttons = m_flow.presetFlag ? kBack | kFinish : kBack | kNext;
}

void Step4Logic::OnWizardBack()
{
    m_flow.backFlags[0] = 1;
}

// --- Step3 -------------------------------------------------------------------

QStringList Step3Logic::PaperNames()
{
    QStringList names{QString::fromUtf16(kUserPaperName)};
    for (const PAPERSIZE_ITEM &item : PaperTable())
        names.append(QString::fromUtf16(item.name));
    return names;
}

void Step3Logic::SelectPaper(const QString &name)
{
    // Choosing the current paper again changes nothing, so a size typed for the user paper and the
    // orientation survive.
    if (name.isEmpty() || name == paperName)
        return;
    paperName = name;
    orientation = 0;
    if (name == QStringView(kUserPaperName)) {
        width = 2100;
        height = 2970;
        sizeEditable = true;
        landscapeEnabled = false;
    } else {
        const PaperSize size = GetPaperSizeByName(name, 0, 0);
        width = size.width;
        height = size.length;
        sizeEditable = false;
        landscapeEnabled = true;
    }
    // The sizes set above are in 0.1 mm and must follow the unit on show. A4 becomes 827 by 1169:
    // 2100 * 100 / 254 is 826.8 and 2970 * 100 / 254 is 1169.3.
    if (unit == 1)
        ToInches();
}

void Step3Logic::SetOrientation(int value)
{
    // Without this test a repeated call with the same value would swap the sides back.
    if (value == orientation)
        return;
    orientation = value;
    std::swap(width, height);
}

// inMm and inInch tell which unit the numbers are in, so a repeated choice of the same unit does
// not scale them twice.
void Step3Logic::SetUnit(int value)
{
    unit = value == 1 ? 1 : 0;
    if (unit == 0 && !inMm) {
        ToMillimetres();
        inMm = 1;
        inInch = 0;
    } else if (unit == 1 && !inInch) {
        ToInches();
        inInch = 1;
        inMm = 0;
    }
}

void Step3Logic::SetFormType(int type)
{
    formType = type;
    UpdateConvenienceButtons();
}

namespace {
// Rounded half up in unsigned arithmetic, as the page has always converted.
int ScaleRounded(int value, unsigned mul, unsigned div)
{
    const std::uint32_t v = std::uint32_t(value);
    const std::uint32_t product = v * mul;
    std::uint32_t result = product / div;
    // The remainder is compared with half the divisor, 50 for 100 and 127 for 254. As each
    // conversion rounds, a round trip can move a value: 2100 becomes 827 in inches, and 827 * 254
    // / 100 is 2100.58, which gives 2101.
    if (product % div >= (div + 1) / 2)
        ++result;
    return int(result);
}
} // namespace

void Step3Logic::ToMillimetres()
{
    width = ScaleRounded(width, 254, 100);
    height = ScaleRounded(height, 254, 100);
}

void Step3Logic::ToInches()
{
    width = ScaleRounded(width, 100, 254);
    height = ScaleRounded(height, 100, 254);
}

// All buttons go off first, so at most one is on afterwards. With a data file and a title line the
// form type picks it; kCross has none. OnSetActive calls this again because the file or the title
// line may have changed on an earlier page.
void Step3Logic::UpdateConvenienceButtons()
{
    convenienceEnabled.fill(false);
    if (!m_flow.dataFilePath.isEmpty() && m_flow.titleLineNumber != 0) {
        switch (formType) {
        case kSummary: convenienceEnabled[0] = true; break;
        case kSingleSheet: convenienceEnabled[1] = true; break;
        case kLabelSheet: convenienceEnabled[2] = true; break;
        case kLadder: convenienceEnabled[3] = true; break;
        default: break;
        }
        noteShown = false;
    } else {
        // The label split needs no titles.
        convenienceEnabled[2] = formType == kLabelSheet;
        noteShown = true;
    }
}

// Brings the sides back to 0.1 mm before they are stored or checked. Since unit is 0 afterwards, a
// second call converts nothing, and StoreLayoutDefaults followed by OnKillActive is harmless.
void Step3Logic::SwitchToMillimetres()
{
    if (unit == 1)
        ToMillimetres();
    unit = 0;
    inMm = 1;
    inInch = 0;
}

// Fills the record with a start layout for the form type. The sides are in 0.1 mm and the record's
// values ten times finer; vertical values are negative. Summary and cross forms store nothing
// here.
void Step3Logic::StoreLayoutDefaults()
{
    SwitchToMillimetres();
    NewFormRecord &r = m_flow.record;
    const int w = width;
    const int h = height;
    // A boundary is a fraction of the paper height, cut towards zero. With a height of 2970 the
    // factor 0.2 gives -29700 * 0.2 = -5940.
    auto boundary = [h](double f) { return int(double(-10 * h) * f); };
    switch (formType) {
    case kSingleSheet:
        r.stickerSet = true;
        r.stickerColumns = 1;
        r.stickerRows = 1;
        // 100 units, 10 mm, are taken off each side. A4 upright gives (2100 - 100) * 10 = 20000
        // here and (100 - 2970) * 10 = -28700 for the height.
        r.stickerWidth = (w - 100) * 10;
        r.stickerHeight = (100 - h) * 10;
        break;
    case kLadder:
        r.ladderSet = true;
        r.ladderPaperLeft = 0;
        r.ladderPaperRight = (w - 100) * 10;
        r.ladderReportHeader = boundary(0.13333333333333333);
        r.ladderDetail = boundary(0.2);
        r.ladderLowerData = boundary(0.3333333333333333);
        r.ladderDetailLowerLimit = boundary(0.6666666666666666);
        r.ladderFooter = boundary(0.7333333333333333);
        r.ladderPage2Start = 0;
        break;
    case kLabelSheet:
        r.stickerSet = true;
        r.stickerColumns = 2;
        r.stickerRows = 2;
        // Two by two labels are a start value that Step9Logic::StoreLabelLayout replaces with the
        // chosen counts. On A4 upright a label is 10000 wide and -14350 high. The division comes
        // before the factor 10, so an odd remainder is dropped.
        r.stickerWidth = ((w - 100) / 2) * 10;
        r.stickerHeight = -((h - 100) / 2) * 10;
        break;
    default: break;
    }
}

void Step3Logic::GetPaper(QString &name, int &side1, int &side2, int &orient) const
{
    name = paperName;
    // SetOrientation has swapped the sides for landscape, and this undoes it: A4 gives 2970 and
    // 2100 in either orientation.
    side1 = orientation == 0 ? height : width;
    side2 = orientation == 0 ? width : height;
    orient = std::int16_t(orientation);
}

// Prepares the target page before naming it: default layout, following pages, separator and sample
// lines. A form type without such a page returns nullopt, though the preparation has been done by
// then.
std::optional<Page> Step3Logic::ConvenienceJump()
{
    StoreLayoutDefaults();
    m_flow.AddNextPages(m_flow.step0.creationMode, 2);
    m_flow.tabSeparated = IsTsvPath(m_flow.dataFilePath) ? 1 : 0;
    if (!m_flow.dataFilePath.isEmpty())
        m_flow.sampleLines = ReadSampleLines(m_flow.dataFilePath, m_flow.titleLineNumber);
    switch (formType) {
    // Summary and ladder share Step8, so the number of detail rows is set here to tell them apart.
    case kSummary: m_flow.step8.detailRows = 1; return Page::Step8;
    case kSingleSheet: return Page::Step7;
    case kLadder: m_flow.step8.detailRows = 3; return Page::Step8;
    case kLabelSheet: return Page::Step9;
    default: return std::nullopt;
    }
}

void Step3Logic::OnSetActive()
{
    buttons = kBack | kNext;
    m_flow.TrimPages(2);
    m_flow.TrimPages(4);
    m_flow.TrimPages(6);
    UpdateConvenienceButtons();
    sizeEditable = paperName == QStringView(kUserPaperName);
    landscapeEnabled = !sizeEditable;
}

Move Step3Logic::OnWizardNext()
{
    // This runs before the test for the data file, so the sides are in millimetres even when the
    // page stays.
    StoreLayoutDefaults();
    if (formType == kCross && m_flow.dataFilePath.isEmpty()) {
        m_flow.Message(QStringLiteral("CSVファイルが選択されていません。"));
        return Move::Stay;
    }
    m_flow.AddNextPages(m_flow.step0.creationMode, formType == kCross ? 2 : 4);
    return Move::Go;
}

Move Step3Logic::OnKillActive()
{
    constexpr int kWidthEdit = 208;
    constexpr int kHeightEdit = 209;
    SwitchToMillimetres();
    // Only a typed size is checked; sizes from the paper table are taken as they are. The limit is
    // in 0.1 mm, which is why the unit is switched first.
    if (paperName == QStringView(kUserPaperName)) {
        if (height < 1 || height > kMaxPaperSide) {
            m_flow.Message(QStringLiteral("用紙の高さは1～%1の値を入力してください").arg(kMaxPaperSide),
                           kHeightEdit);
            return Move::Stay;
        }
        if (width < 1 || width > kMaxPaperSide) {
            m_flow.Message(QStringLiteral("用紙の幅は1～%1の値を入力してください").arg(kMaxPaperSide),
                           kWidthEdit);
            return Move::Stay;
        }
        // Equal sides pass, so a square user paper may be landscape.
        if (orientation == 1 && width < height) {
            m_flow.Message(QStringLiteral("用紙ｻｲｽﾞが「ﾕｰｻﾞｰ」で横向きの時は　高さより幅を大きくしてください"),
                           0, true);
            return Move::Stay;
        }
    }
    // The flow gets the values after every test has passed; a refused page leaves the earlier
    // ones. Step9Logic computes its labels from these copies.
    m_flow.formType = formType;
    m_flow.paperWidth = width;
    m_flow.paperHeight = height;
    return Move::Go;
}

void Step3Logic::OnWizardBack()
{
    m_flow.backFlags[1] = 1;
}

Move Step3Logic::OnWizardFinish()
{
    StoreLayoutDefaults();
    m_flow.MapLabelToSticker();
    m_flow.SetAutoObjectRequests();
    return Move::EndFinish;
}

// --- Step5 -------------------------------------------------------------------

void Step5Logic::LoadCsvPreview()
{
    if (!preview.Load(dataFilePath)) {
        m_flow.Message(QStringLiteral("該当のファイルはありません"));
        return;
    }
    // The guessed rows count from 1. An empty file also loads and gives title row 1, detail row 2,
    // one data item and no fixed column.
    const CrossGuess guess = AnalyseCsv(preview);
    dataItemCount = guess.dataItemCount;
    fixedColumnCount = guess.fixedColumnCount;
    titleRow = guess.titleRow;
    detailRow = guess.detailRow;
    totalColumn = guess.totalColumn;
}

void Step5Logic::ChooseFile(const QString &path)
{
    if (path.isEmpty())
        return;
    m_flow.dataFilePath = path;
    dataFilePath = path;
    LoadCsvPreview();
}

// The first rule broken gives the one message shown. That the detail row is not above the title
// row is tested before their distance, so the difference is never negative there. Both on the same
// row is accepted.
bool Step5Logic::ValidateSettings()
{
    QString text;
    if (dataFilePath.isEmpty())
        text = QStringLiteral("ファイルが選択されていません。");
    else if (detailRow > kMaxDetailRow)
        text = QStringLiteral("明細行位置は %1 以下に設定してください").arg(kMaxDetailRow);
    else if (detailRow < titleRow)
        text = QStringLiteral("明細行位置はタイトル行位置より下側に設定してください");
    else if (detailRow - titleRow > kMaxRowGap)
        text = QStringLiteral("明細行位置　－　タイトル行位置は %1 以下にしてください").arg(kMaxRowGap);
    else if (dataItemCount > kMaxColumns)
        text = QStringLiteral("ﾃﾞｰﾀｱｲﾃﾑ数は %1 以下にしてください").arg(kMaxColumns);
    else if (fixedColumnCount > kMaxColumns)
        text = QStringLiteral("固定列数は %1 以下にしてください").arg(kMaxColumns);
    else if (fixedColumnCount + dataItemCount > kMaxColumnsTogether)
        text = QStringLiteral("固定列数＋ﾃﾞｰﾀｱｲﾃﾑ数 は %1 以下にしてください").arg(kMaxColumnsTogether);
    if (text.isEmpty())
        return true;
    m_flow.Message(text);
    return false;
}

void Step5Logic::OnSetActive()
{
    buttons = kBack | kNext;
    m_flow.TrimPages(6);
    dataFilePath = m_flow.dataFilePath;
    // The page offers its own file choice when no earlier page has supplied a file.
    chooseButtonShown = dataFilePath.isEmpty();
    if (!dataFilePath.isEmpty())
        LoadCsvPreview();
}

Move Step5Logic::OnWizardNext()
{
    if (!ValidateSettings())
        return Move::Stay;
    m_flow.AddNextPages(m_flow.step0.creationMode, 4);
    return Move::Go;
}

void Step5Logic::OnWizardBack()
{
    m_flow.backFlags[2] = 1;
}

Move Step5Logic::OnWizardFinish()
{
    // Finish needs the same check as Next, or settings past the limits could end the wizard.
    if (!ValidateSettings())
        return Move::Stay;
    m_flow.SetAutoObjectRequests();
    return Move::EndFinish;
}

// --- Step6 -------------------------------------------------------------------

QString Step6Logic::FormTypeText(int type)
{
    switch (type) {
    case kSummary: return QStringLiteral("集計表タイプ");
    case kSingleSheet: return QStringLiteral("シールタイプ【単票】");
    case kLadder: return QStringLiteral("ラダータイプ");
    case kLabelSheet: return QStringLiteral("シールタイプ【ラベル】");
    case kCross: return QStringLiteral("クロス集計タイプ");
    default: return QString();
    }
}

// Read afresh each time the page is shown, so changes made after going back appear. The sizes come
// straight from Step3, whose OnKillActive has returned them to 0.1 mm, the unit written behind
// them.
void Step6Logic::FillSummary()
{
    const Step3Logic &paper = m_flow.step3;
    fileName = m_flow.step0.fileName;
    paperName = paper.paperName;
    orientation = paper.orientation == 0 ? QStringLiteral("縦") : QStringLiteral("横");
    formType = FormTypeText(paper.formType);
    width = QString::number(paper.width) + QStringLiteral(" (0.1㍉)");
    height = QString::number(paper.height) + QStringLiteral(" (0.1㍉)");
}

void Step6Logic::OnSetActive()
{
    buttons = kBack | kFinish;
    FillSummary();
}

void Step6Logic::OnWizardBack()
{
    m_flow.backFlags[4] = 1;
}

Move Step6Logic::OnWizardFinish()
{
    m_flow.MapLabelToSticker();
    m_flow.SetAutoObjectRequests();
    return Move::EndFinish;
}

// --- Step9 -------------------------------------------------------------------

int Step9Logic::Spin(int value, int change)
{
    // The change is subtracted: -1 raises 3 to 4, and +1 at the lower end stays at 1.
    return std::clamp(value - change, 1, kMaxCount);
}

void Step9Logic::StoreLabelLayout()
{
    // The form type is the one Step3 stored on leaving. The tests for the counts also keep the
    // divisions below from dividing by zero.
    if (m_flow.formType != kLabelSheet || columns < 1 || rows < 1)
        return;
    NewFormRecord &r = m_flow.record;
    r.stickerSet = true;
    r.stickerColumns = columns;
    r.stickerRows = rows;
    r.stickerStartX = startX;
    r.stickerStartY = startY;
    // The remainder is dropped before the factor 10. Three columns and seven rows on A4 upright
    // give 2000 / 3 = 666, so 6660 wide, and 2870 / 7 = 410, so -4100 high.
    r.stickerWidth = ((m_flow.paperWidth - 100) / columns) * 10;
    r.stickerHeight = -((m_flow.paperHeight - 100) / rows) * 10;
}

// The wide margin of 50 lies above and below for landscape and at the sides for upright, so the
// outline takes the paper's direction. A 200 by 200 area gives 190 by 100 for landscape.
CellRect Step9Logic::PreviewOutline(int w, int h) const
{
    if (m_flow.step3.orientation == 1)
        return {5, 50, w - 5, h - 50};
    return {50, 5, w - 50, h - 5};
}

std::vector<CellRect> Step9Logic::ComputeCells(const CellRect &outline, int columns, int rows)
{
    std::vector<CellRect> cells;
    if (columns <= 0 || rows <= 0)
        return cells;
    // The 10 leaves about 5 on either side. An outline from 0 to 100 with three columns gives a
    // cell width of 30 and cells 6 to 35, 36 to 65 and 66 to 95, so neighbours do not overlap.
    // Pixels left over by the division stay at the right and the bottom.
    const int cw = (outline.right - outline.left - 10) / columns;
    const int ch = (outline.bottom - outline.top - 10) / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            cells.push_back({outline.left + 6 + c * cw, outline.top + 6 + r * ch,
                             outline.left + 5 + (c + 1) * cw, outline.top + 5 + (r + 1) * ch});
    }
    return cells;
}

void Step9Logic::OnSetActive()
{
    buttons = kBack | kNext;
    m_flow.TrimPages(5);
    m_flow.TrimPages(6);
}

Move Step9Logic::OnWizardNext()
{
    // Both counts must pass before StoreLabelLayout, which returns without a message when a count
    // is below 1.
    if (columns < 1 || columns > kMaxCount) {
        m_flow.Message(QStringLiteral("列数は1以上20以下に設定してください。"), 1039);
        return Move::Stay;
    }
    if (rows < 1 || rows > kMaxCount) {
        m_flow.Message(QStringLiteral("行数は1以上20以下に設定してください。"), 1108);
        return Move::Stay;
    }
    StoreLabelLayout();
    const bool titled = !m_flow.dataFilePath.isEmpty() && m_flow.titleLineNumber != 0;
    m_flow.AddNextPages(m_flow.step0.creationMode, titled ? 3 : 4);
    return Move::Go;
}

void Step9Logic::OnWizardBack()
{
    m_flow.backFlags[2] = 1;
}

} // namespace wizard
