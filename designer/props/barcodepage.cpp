/*
 * Runs the barcode page of the property sheet in two layers: BarcodePageLogic holds the values and
 * rules without any widget, and CBarCodePropPage shows them and passes user actions on. Seed
 * copies an object's data into the logic, ShowValues puts it into the controls, and click handlers
 * and ReadValues bring changes back. OnKillActive then has Leave check them, and ApplyBarcode
 * sends what ValuesToApply packs to the selection. When several objects are edited, SeedUnchanged
 * fills in marks for "unchanged", -1 for most values and -2 for the mask, which must survive the
 * way through the controls.
 */
#include "designer/props/barcodepage.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/pagehelpers.h"
#include "designer/props/pagenumberpage.h"
#include "designer/props/sheetdata.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"
#include "engine/barcode/barcodetypes.h"
#include "engine/barcode/datamatrix.h"
#include "engine/barcode/pdf417.h"
#include "engine/model/printobjs.h"
#include "engine/run/showctrl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace {

const QString kQr1 = QStringLiteral("QR-Model1");
const QString kQr2 = QStringLiteral("QR-Model2");

bool isQr(const QString &name) { return name == kQr1 || name == kQr2; }
bool isMatrix(const QString &name)
{
    return name == QStringLiteral("DataMatrix") || name == QStringLiteral("GS1-DataMatrix");
}

// -1 stays -1 for an empty or unreadable text.
int lengthOf(const QString &text)
{
    bool ok = false;
    // Blanks around the number are dropped: " 12 " gives 12, while "12a" gives -1.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : -1;
}

} // namespace

// ---------------------------------------------------------------- seeding

void BarcodePageLogic::Seed(const CBarCodePrntObj &barcode)
{
    const BARCODE_PRNT_DATA &d = barcode.m_data;
    multi = 0;
    typeName = d.m_strKind;
    // A kind missing from the list gets index 0 here, but typeName keeps the object's own name.
    // ShowValues looks the name up again and then shows no selection.
    typeIndex = std::max<int>(0, TypeNames().indexOf(typeName));
    tag = d.m_strTag;
    // A negative length shows as an empty field, which lengthOf turns back into -1.
    length = d.m_nDataLen < 0 ? QString() : QString::number(d.m_nDataLen);
    codeText = d.m_nCodeText;
    orientation = d.m_nDirection;
    font = d.m_pFont.get();
    printerFont = d.m_strPrinterFont;
    // Zero shows as an empty field, and ApplyFont reads an empty field back as 0.
    printerSize = d.m_nPrinterPoint == 0 ? QString() : QString::number(d.m_nPrinterPoint);
    fixedData = d.m_strFixedData;
    fixedDataEdited = false;
    fit = d.m_bFitFrame ? 1 : 0;
    // The object keeps the opposite switch (keep blanks).
    trim = d.m_bNoTrim ? 0 : 1;
    versionGrows = d.m_bQrAutoVersion ? 1 : 0;
    // These flags matter for several objects, where ValuesToApply sends a check only after it was
    // clicked.
    fitClicked = trimClicked = growsClicked = false;
    // No ratio (0) shows an empty field and sends nothing.
    ratio = d.m_dRatio == 0 ? QString() : QString::number(d.m_dRatio);
    qrVersion = d.m_nQrVersion;
    qrLevel = d.m_nQrLevel;
    qrMask = d.m_nQrMask;
    base64 = d.m_bQrBinary ? 1 : 0;
    pdfRows = d.m_nPdfRows;
    pdfColumns = d.m_nPdfCols;
    pdfLevel = d.m_nPdfLevel;
    // The stored numbers must be kept before the clamp changes them. ValuesToApply compares with
    // the clamped set to see whether the user chose anything, and otherwise returns the stored
    // set.
    m_storedPdf = {pdfRows, pdfColumns, pdfLevel};
    ClampPdf417Values(&pdfRows, &pdfColumns, &pdfLevel);
    m_shownPdf = {pdfRows, pdfColumns, pdfLevel};
    matrixSize = d.m_nMatrixSize;
}

void BarcodePageLogic::SeedUnchanged()
{
    *this = BarcodePageLogic();
    // From here on the logic stands for several objects: Leave skips the tag, and checks are sent
    // only when clicked.
    multi = 1;
    typeIndex = 0;
    typeName.clear();
    // Version 0 means automatic and level 0 means L, so neither can stand for "unchanged"; -1
    // does.
    qrVersion = qrLevel = -1;
    pdfRows = pdfColumns = pdfLevel = -1;
    base64 = -1;
    // The mask needs a mark of its own because -1 already means automatic.
    qrMask = -2;
    matrixSize = -1;
}

// ---------------------------------------------------------------- lists

QStringList BarcodePageLogic::TypeNames()
{
    // The type combo is filled from this list, so the index the combo reports is the one
    // ChooseType looks up here.
    std::array<QString, 20> names;
    GetBarcodeTypeNames(names);
    return QStringList(names.begin(), names.end());
}

QStringList BarcodePageLogic::VersionEntries() const
{
    // With "automatic" at index 0, the index of an entry is the version number itself. QR-Model1
    // ends at 14; every other kind, QR or not, lists 40.
    QStringList entries{QStringLiteral("自動")};
    const int versions = typeName == kQr1 ? 14 : 40;
    for (int v = 1; v <= versions; ++v)
        entries << QStringLiteral("%1型").arg(v);
    return entries;
}

QStringList BarcodePageLogic::MaskEntries()
{
    // Automatic comes first, so mask m sits at index m + 1. The text shows the mask's three bits
    // and then its number: m = 5 gives "101(5)".
    QStringList entries{QStringLiteral("自動")};
    for (int m = 0; m < 8; ++m)
        entries << QStringLiteral("%1%2%3(%4)").arg(m >> 2 & 1).arg(m >> 1 & 1).arg(m & 1).arg(m);
    return entries;
}

QStringList BarcodePageLogic::LevelEntries()
{
    // The index is the stored level: 0 for L, 1 for M, 2 for Q and 3 for H.
    return {QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("Q"), QStringLiteral("H")};
}

QStringList BarcodePageLogic::PdfRowEntries()
{
    // Index 0 stands for kPdf417MinRows, so ShowValues subtracts that number and ReadValues adds
    // it back.
    QStringList entries;
    for (int r = kPdf417MinRows; r <= kPdf417MaxRows; ++r)
        entries << QString::number(r);
    return entries;
}

QStringList BarcodePageLogic::PdfColumnEntries()
{
    // Columns start at 1, so the index is one less than the number.
    QStringList entries;
    for (int c = 1; c <= kPdf417MaxColumns; ++c)
        entries << QString::number(c);
    return entries;
}

QStringList BarcodePageLogic::PdfLevelEntries()
{
    // Levels start at 0, so index and level are the same and need no conversion.
    QStringList entries;
    for (int l = 0; l <= 8; ++l)
        entries << QString::number(l);
    return entries;
}

QStringList BarcodePageLogic::MatrixEntries()
{
    // Each shape starts with its automatic entry, and the squares come before the rectangles.
    // MatrixIndexOf and MatrixCodeOf count on this order, with 25 square entries and then 7
    // rectangular ones.
    QStringList squares{QStringLiteral("正方形(自動)")};
    QStringList rectangles{QStringLiteral("長方形(自動)")};
    for (const DataMatrixSize &size : DataMatrixSizes()) {
        // The codes are split by value: those below the automatic rectangle's code are squares.
        const bool square = size.code < kDataMatrixAutoRectangle;
        (square ? squares : rectangles)
            << QStringLiteral("%1 %2 x %3")
                   .arg(square ? QStringLiteral("正方形") : QStringLiteral("長方形"))
                   .arg(size.rows, 3)
                   .arg(size.columns, 3);
    }
    return squares + rectangles;
}

int BarcodePageLogic::MatrixIndexOf(int code)
{
    // The automatic square and the 24 sizes after it take indices 0 to 24.
    if (code >= kDataMatrixAutoSquare && code <= kDataMatrixAutoSquare + 24)
        return code - kDataMatrixAutoSquare;
    // The rectangles follow at 25 to 31: the code kDataMatrixAutoRectangle + 2 gives index 27.
    if (code >= kDataMatrixAutoRectangle && code <= kDataMatrixAutoRectangle + 6)
        return 25 + code - kDataMatrixAutoRectangle;
    // An unknown code, or -1 for "unchanged", clears the combo's selection.
    return -1;
}

int BarcodePageLogic::MatrixCodeOf(int index)
{
    // The reverse of MatrixIndexOf: index 27 gives kDataMatrixAutoRectangle + 2. No selection
    // gives -1, so "unchanged" comes back as it went in.
    if (index >= 0 && index <= 24)
        return kDataMatrixAutoSquare + index;
    if (index >= 25 && index <= 31)
        return kDataMatrixAutoRectangle + index - 25;
    return -1;
}

// ---------------------------------------------------------------- rules

BarcodeLayout BarcodePageLogic::LayoutOf(const QString &name)
{
    // The exact names are tested first, then the JAN prefix. The last branch takes the remaining
    // kinds and also the empty name that SeedUnchanged leaves, so several objects get the controls
    // of an ordinary linear barcode.
    BarcodeLayout l;
    if (isQr(name)) {
        l.qrCombos = l.versionGrows = l.base64Shown = true;
        l.lengthShown = false;
    } else if (name == QStringLiteral("ﾊﾞｰｺｰﾄﾞﾌﾟﾘﾝﾀ")) {
        l.length = l.printerShown = true;
    } else if (isMatrix(name)) {
        l.matrixShown = true;
        l.lengthShown = false;
    } else if (name == QStringLiteral("PDF417")) {
        l.orientation = l.rightRotation = l.pdfShown = true;
        l.lengthShown = false;
    } else if (name == QStringLiteral("カスタマバーコード")) {
        // This kind may turn, but not to the right. applyLayoutResets keeps to the same rule when
        // the kind is chosen.
        l.orientation = true;
        l.lengthShown = false;
    } else if (name.startsWith(QStringLiteral("JAN"))) {
        // The prefix takes in the "_Flat" variants too. Unlike the branch below, this one does not
        // enable the length field.
        l.textLine = l.orientation = l.rightRotation = l.font = true;
    } else {
        l.textLine = l.orientation = l.rightRotation = l.font = l.length = true;
    }
    return l;
}

QString BarcodePageLogic::DefaultLength(const QString &name)
{
    if (name == QStringLiteral("カスタマバーコード"))
        return QStringLiteral("7");
    if (name == QStringLiteral("JAN13") || name == QStringLiteral("JAN13_Flat"))
        return QStringLiteral("13");
    if (name == QStringLiteral("JAN8") || name == QStringLiteral("JAN8_Flat")
        || name == QStringLiteral("UPC-E"))
        return QStringLiteral("8");
    if (name == QStringLiteral("UPC-A"))
        return QStringLiteral("12");
    // Kinds without a length field, such as QR, end here too: their length becomes "10" although
    // the page hides it.
    return QStringLiteral("10");
}

bool BarcodePageLogic::UsesRatio() const
{
    return typeName == QStringLiteral("ITF") || typeName == QStringLiteral("NW7")
        || typeName == QStringLiteral("CODE39");
}

void BarcodePageLogic::applyRatioRule()
{
    // A usable ratio such as "2.5" is kept when the field is enabled, and only an empty one or "0"
    // becomes "3". When the field is disabled the text is cleared, so no stale ratio is sent.
    if (RatioEnabled()) {
        if (ratio.isEmpty() || ratio == QStringLiteral("0"))
            ratio = QStringLiteral("3");
    } else {
        ratio.clear();
    }
}

void BarcodePageLogic::applyLayoutResets()
{
    // The version lists differ in length, so a version picked for Model2, say 30, might not exist
    // in Model1. Version and mask therefore go back to automatic.
    if (isQr(typeName)) {
        qrVersion = 0;
        qrMask = -1;
        qrLevel = 1;  // M
        printerFont.clear();
        printerSize.clear();
    } else if (isMatrix(typeName)) {
        // Orientation 1 is the right turn, which this kind does not offer; it becomes 2, the left
        // turn.
        matrixSize = kDataMatrixAutoSquare;
    } else if (typeName == QStringLiteral("カスタマバーコード") && orientation == 1) {
        orientation = 2;
    }
}

void BarcodePageLogic::ChooseType(int index)
{
    // An index outside the list changes nothing.
    const QStringList names = TypeNames();
    if (index < 0 || index >= names.size())
        return;
    typeIndex = index;
    typeName = names.at(index);
    // This replaces a length the user typed. The combo also reports a choice of the same kind, so
    // picking it again resets the length as well.
    length = DefaultLength(typeName);
    // Both rules below read typeName and must come after it is set.
    applyRatioRule();
    applyLayoutResets();
}

void BarcodePageLogic::ClickFit(bool on)
{
    fit = on ? 1 : 0;
    fitClicked = true;
    // The fit check decides with the kind whether a ratio applies, so the ratio is filled in or
    // cleared at once.
    applyRatioRule();
}

void BarcodePageLogic::ClickTrim(bool on)
{
    trim = on ? 1 : 0;
    // Without this flag ValuesToApply would send -1 for several objects and the click would be
    // lost.
    trimClicked = true;
}

void BarcodePageLogic::ClickGrows(bool on)
{
    versionGrows = on ? 1 : 0;
    growsClicked = true;
}

void BarcodePageLogic::EditFixedData(const QString &text)
{
    // The same limit as the page's input field, kept here for callers that do not go through that
    // field.
    fixedData = text.left(100);
    fixedDataEdited = true;
}

void BarcodePageLogic::StepLength(int delta)
{
    // An empty or unreadable length counts as 0. A step that would leave the range is dropped
    // whole and not shortened, so the length stays as it was.
    const int now = lengthOf(length);
    const int next = (now < 0 ? 0 : now) + delta;
    if (next >= kMinLength && next <= kMaxLength)
        length = QString::number(next);
}

PageFocus BarcodePageLogic::Leave(const std::function<bool(const QString &)> &validateTag,
                                  const std::function<void(const QString &)> &message)
{
    // The tag is checked first, and only for a single object, since the page disables the field
    // for several. Without a validator every tag passes.
    if (!multi && validateTag && !validateTag(tag))
        return PageFocus::Tag;
    if (RatioEnabled()) {
        bool ok = false;
        const double value = ratio.trimmed().toDouble(&ok);
        // Both ends are allowed: "2" and "3" pass, while "1.9", "3.1" and an empty text keep the
        // user on the page.
        if (!ok || value < 2.0 || value > 3.0) {
            if (message)
                message(RatioMessage());
            return PageFocus::Width;
        }
    }
    // Unlike a bad tag or ratio, an excessive length does not hold the page: it is lowered to the
    // limit after the message, and the page may be left.
    if (lengthOf(length) > kMaxLength) {
        if (message)
            message(LengthMessage());
        length = QString::number(kMaxLength);
    }
    return PageFocus::None;
}

BarcodeValues BarcodePageLogic::ValuesToApply(int dataSet) const
{
    BarcodeValues v;
    v.typeName = typeName;
    v.codeText = codeText;
    v.orientation = orientation;
    // An empty field goes out as -1.
    v.length = lengthOf(length);
    v.dataSet = dataSet;
    v.qrVersion = qrVersion;
    v.qrMask = qrMask;
    v.qrLevel = qrLevel;
    v.fixedData = fixedData;
    // The flag separates text the user edited from text that was merely shown.
    v.fixedDataEdited = fixedDataEdited ? 1 : 0;
    v.ratio = ratio;
    const std::array<int, 3> shown{pdfRows, pdfColumns, pdfLevel};
    // Values the page only brought into range are not written back.
    const std::array<int, 3> sent = shown == m_shownPdf ? m_storedPdf : shown;
    // The three numbers go together: changing only the level sends the shown rows and columns too,
    // including any the clamp had altered.
    v.pdfRows = sent[0];
    v.pdfColumns = sent[1];
    v.pdfLevel = sent[2];
    v.matrixSize = matrixSize;
    v.base64 = base64;
    // Several objects keep their checks unless clicked.
    v.qrAuto = !multi || growsClicked ? versionGrows : -1;
    v.trim = !multi || trimClicked ? trim : -1;
    v.fit = !multi || fitClicked ? fit : -1;
    return v;
}

// ---------------------------------------------------------------- widget

namespace {

QComboBox *combo(QWidget *parent, const QStringList &entries = {})
{
    auto *box = new QComboBox(parent);
    box->addItems(entries);
    return box;
}

} // namespace

CBarCodePropPage::CBarCodePropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 380, QStringLiteral("固有設定"), 8)
{
    // The controls are children of the page or of its group boxes, so Qt deletes them with it.
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("バーコード種類"), this), 0, 0);
    m_type = combo(this, BarcodePageLogic::TypeNames());
    grid->addWidget(m_type, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("タグ"), this), 0, 2);
    m_tag = new QLineEdit(this);
    m_tag->setFont(sheet.EditFont());
    grid->addWidget(m_tag, 0, 3);

    m_lengthLabel = new QLabel(QStringLiteral("表示予定データ長"), this);
    grid->addWidget(m_lengthLabel, 1, 0);
    auto *lengthRow = new QHBoxLayout;
    m_length = new QLineEdit(this);
    m_length->setFont(sheet.EditFont());
    m_length->setMaximumWidth(60);
    // This box serves only as a pair of arrows: it is too narrow to show a number and rests at 0.
    // The value it reports is the step, so the range must reach below zero.
    m_spin = new QSpinBox(this);
    m_spin->setRange(-1000, 1000);
    m_spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    m_spin->setFixedWidth(22);
    lengthRow->addWidget(m_length);
    lengthRow->addWidget(m_spin);
    lengthRow->addStretch();
    grid->addLayout(lengthRow, 1, 1);

    auto *textGroup = new QGroupBox(this);
    auto *textLayout = new QVBoxLayout(textGroup);
    // The ids 0, 1 and 2 are the stored values of codeText, so the order of the captions must not
    // change.
    m_textLine = new QButtonGroup(this);
    const QString lines[] = {QStringLiteral("コード表示なし"), QStringLiteral("コード表示あり(下側)"),
                             QStringLiteral("コード表示あり(上側)")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(lines[i], textGroup);
        m_textLine->addButton(b, i);
        textLayout->addWidget(b);
    }
    grid->addWidget(textGroup, 2, 0, 1, 2);
    auto *turnGroup = new QGroupBox(this);
    auto *turnLayout = new QVBoxLayout(turnGroup);
    // Here the ids are the stored orientation: 0 normal, 1 right, 2 left. showLayout and
    // applyLayoutResets refer to them by number.
    m_orientation = new QButtonGroup(this);
    const QString turns[] = {QStringLiteral("通常"), QStringLiteral("右90度回転"),
                             QStringLiteral("左90度回転")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(turns[i], turnGroup);
        m_orientation->addButton(b, i);
        turnLayout->addWidget(b);
    }
    grid->addWidget(turnGroup, 2, 2, 1, 2);

    auto *fontGroup = new QGroupBox(QStringLiteral("コードフォント"), this);
    auto *fontLayout = new QGridLayout(fontGroup);
    // Both lists stay empty here, because the fonts come from the engine; fillFonts loads them
    // whenever the values are shown.
    m_face = combo(fontGroup);
    m_size = combo(fontGroup);
    fontLayout->addWidget(m_face, 0, 0);
    fontLayout->addWidget(m_size, 0, 1);
    m_printerNameLabel = new QLabel(QStringLiteral("ﾌﾟﾘﾝﾀｰﾌｫﾝﾄ名"), fontGroup);
    m_printerFont = new QLineEdit(fontGroup);
    m_printerSizeLabel = new QLabel(QStringLiteral("ﾎﾟｲﾝﾄ x 10"), fontGroup);
    m_printerSize = new QLineEdit(fontGroup);
    fontLayout->addWidget(m_printerNameLabel, 1, 0);
    fontLayout->addWidget(m_printerFont, 1, 1);
    fontLayout->addWidget(m_printerSizeLabel, 2, 0);
    fontLayout->addWidget(m_printerSize, 2, 1);
    m_printerLabel = new QLabel(QStringLiteral("[サトー]等のﾊﾞｰｺﾄﾞﾌﾟﾘﾝﾀｰへの出力に使用"), fontGroup);
    fontLayout->addWidget(m_printerLabel, 3, 0, 1, 2);
    grid->addWidget(fontGroup, 3, 0, 1, 2);

    auto *sizeGroup = new QGroupBox(QStringLiteral("表示ｻｲｽﾞ"), this);
    auto *sizeLayout = new QGridLayout(sizeGroup);
    m_fit = new QCheckBox(QStringLiteral("可能なかぎり枠内にあわせる"), sizeGroup);
    sizeLayout->addWidget(m_fit, 0, 0, 1, 2);
    sizeLayout->addWidget(new QLabel(QStringLiteral("線の太さ比率　（2.0～3.0）"), sizeGroup), 1, 0);
    m_ratio = new QLineEdit(sizeGroup);
    m_ratio->setMaximumWidth(60);
    sizeLayout->addWidget(m_ratio, 1, 1);
    sizeLayout->addWidget(
        new QLabel(QStringLiteral("＊解像度の低いﾌﾟﾘﾝﾀｰや小さいｻｲｽﾞでは\n　読取精度が落ちます"), sizeGroup),
        2, 0, 1, 2);
    grid->addWidget(sizeGroup, 3, 2, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("固定データ 　（　ﾃﾞｰﾀを与えずこのﾃﾞｰﾀで表示　）"), this),
                    4, 0, 1, 4);
    m_fixed = new QLineEdit(this);
    m_fixed->setMaxLength(100);
    m_fixed->setFont(sheet.EditFont());
    grid->addWidget(m_fixed, 5, 0, 1, 4);
    m_trim = new QCheckBox(QStringLiteral("ﾃﾞｰﾀをﾄﾘﾑする"), this);
    grid->addWidget(m_trim, 6, 0, 1, 2);

    auto *qrGroup = new QGroupBox(QStringLiteral("QRコード設定パラメータ"), this);
    auto *qrLayout = new QGridLayout(qrGroup);
    m_grows = new QCheckBox(QStringLiteral("型番自動拡張"), qrGroup);
    qrLayout->addWidget(m_grows, 0, 0, 1, 2);
    qrLayout->addWidget(new QLabel(QStringLiteral("型番"), qrGroup), 1, 0);
    // Left empty because the entries depend on the kind; fillVersions supplies them.
    m_version = combo(qrGroup);
    qrLayout->addWidget(m_version, 1, 1);
    qrLayout->addWidget(new QLabel(QStringLiteral("誤り訂正"), qrGroup), 2, 0);
    m_level = combo(qrGroup, BarcodePageLogic::LevelEntries());
    qrLayout->addWidget(m_level, 2, 1);
    qrLayout->addWidget(new QLabel(QStringLiteral("マスク"), qrGroup), 3, 0);
    m_mask = combo(qrGroup, BarcodePageLogic::MaskEntries());
    qrLayout->addWidget(m_mask, 3, 1);
    m_base64 = new QCheckBox(
        QStringLiteral("QRコード出力時バイナリデータを使用\n（Base64でエンコードしてください）"), qrGroup);
    qrLayout->addWidget(m_base64, 4, 0, 1, 2);
    grid->addWidget(qrGroup, 7, 0, 1, 2);

    m_pdfGroup = new QGroupBox(QStringLiteral("PDF417設定パラメータ"), this);
    auto *pdfLayout = new QGridLayout(m_pdfGroup);
    const QString pdfLabels[] = {QStringLiteral("行数"), QStringLiteral("列数"),
                                 QStringLiteral("誤り訂正")};
    // Rows, columns, level: ShowValues and ReadValues address m_pdf by this order.
    const QStringList pdfEntries[] = {BarcodePageLogic::PdfRowEntries(),
                                      BarcodePageLogic::PdfColumnEntries(),
                                      BarcodePageLogic::PdfLevelEntries()};
    for (int i = 0; i < 3; ++i) {
        pdfLayout->addWidget(new QLabel(pdfLabels[i], m_pdfGroup), i, 0);
        m_pdf[i] = combo(m_pdfGroup, pdfEntries[i]);
        pdfLayout->addWidget(m_pdf[i], i, 1);
    }
    grid->addWidget(m_pdfGroup, 7, 2, 1, 2);
    m_matrixGroup = new QGroupBox(QStringLiteral("データマトリックス"), this);
    auto *matrixLayout = new QVBoxLayout(m_matrixGroup);
    m_matrix = combo(m_matrixGroup, BarcodePageLogic::MatrixEntries());
    matrixLayout->addWidget(m_matrix);
    grid->addWidget(m_matrixGroup, 8, 2, 1, 2);
    grid->setRowStretch(9, 1);

    connect(m_type, &QComboBox::activated, this, [this](int index) {
        // The typed texts are fetched first, because ShowValues rewrites every field and would
        // otherwise lose them. The signal comes only from the user's choice, so setting the index
        // in ShowValues does not lead back here.
        ReadValues();
        m_logic.ChooseType(index);
        ShowValues();
    });
    connect(m_textLine, &QButtonGroup::idClicked, this, [this](int id) {
        m_logic.codeText = id;
        showLayout();
    });
    connect(m_orientation, &QButtonGroup::idClicked, this,
            [this](int id) { m_logic.orientation = id; });
    connect(m_fit, &QCheckBox::clicked, this, [this](bool on) {
        // ClickFit judges the ratio as it stands in the field, so the typed text is taken over
        // before the call and the result is written back after it.
        m_logic.ratio = m_ratio->text();
        m_logic.ClickFit(on);
        m_ratio->setText(m_logic.ratio);
        showLayout();
    });
    connect(m_base64, &QCheckBox::clicked, this, [this](bool on) { m_logic.base64 = on ? 1 : 0; });
    connect(m_trim, &QCheckBox::clicked, this, [this](bool on) { m_logic.ClickTrim(on); });
    connect(m_grows, &QCheckBox::clicked, this, [this](bool on) { m_logic.ClickGrows(on); });
    // textEdited is sent for typing but not for setText, so showing the values does not mark the
    // data as edited.
    connect(m_fixed, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_logic.EditFixedData(text); });
    connect(m_spin, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_showing || value == 0)
            return;
        m_logic.length = m_length->text();
        // One press of the up arrow reports 1, which takes a length of "13" to "14" if the limit
        // allows it.
        m_logic.StepLength(value);
        m_length->setText(m_logic.length);
        // Back to 0 so that the next press reports a fresh step; the blocker keeps this reset from
        // being taken for another change.
        const QSignalBlocker block(m_spin);
        m_spin->setValue(0);
    });
    connect(m_face, &QComboBox::activated, this, [this](int index) { chooseFace(index); });
    connect(m_size, &QComboBox::activated, this, [this] {
        if (CShowCtrl *engine = Values().engine) {
            // No palette font of that face and size: the form's default font.
            const int found = designer::FindFontFromCombos(m_face, m_size, *engine);
            m_logic.font = found >= 0 ? engine->FontAt(found) : engine->DefaultFont();
        }
    });
}

void CBarCodePropPage::Seed(CDrawObj *object)
{
    // An object of another class leaves the logic as it was.
    if (auto *barcode = dynamic_cast<CBarCodePrntObj *>(object)) {
        m_logic.Seed(*barcode);
        // A fit barcode of the ratio kinds shows its ratio, "3" when none.
        if (m_logic.RatioEnabled()
            && (m_logic.ratio.isEmpty() || m_logic.ratio == QStringLiteral("0")))
            m_logic.ratio = QStringLiteral("3");
    }
}

void CBarCodePropPage::SeedUnchanged()
{
    m_logic.SeedUnchanged();
}

void CBarCodePropPage::fillVersions()
{
    // Refilling loses the selected entry, so ShowValues calls this before it sets the version's
    // index.
    const QSignalBlocker block(m_version);
    m_version->clear();
    m_version->addItems(m_logic.VersionEntries());
}

void CBarCodePropPage::fillFonts()
{
    const QSignalBlocker blockFace(m_face);
    const QSignalBlocker blockSize(m_size);
    m_face->clear();
    m_size->clear();
    const CShowCtrl *engine = Values().engine;
    // Without an engine both lists stay empty.
    if (!engine)
        return;
    designer::FillFontFaceCombo(m_face, *engine);
    // The sizes are first listed for the first face, so that the list is filled before the current
    // font is looked for.
    designer::FillFontSizeCombo(m_size, m_face->itemText(0), *engine);
    designer::SelectFontInCombos(m_face, m_size, m_logic.font, *engine);
}

void CBarCodePropPage::chooseFace(int index)
{
    if (CShowCtrl *engine = Values().engine) {
        m_logic.font = designer::ChooseFontFace(m_face, m_size, index, m_logic.font, *engine, this);
    }
}

void CBarCodePropPage::showLayout()
{
    // Controls of the common part are mostly greyed out when they do not apply, while those of a
    // single kind, such as the PDF417 group, are hidden.
    const BarcodeLayout l = m_logic.Layout();
    m_version->setEnabled(l.qrCombos);
    m_mask->setEnabled(l.qrCombos);
    m_level->setEnabled(l.qrCombos);
    m_grows->setEnabled(l.versionGrows);
    m_base64->setVisible(l.base64Shown);
    for (QAbstractButton *b : m_textLine->buttons())
        b->setEnabled(l.textLine);
    for (QAbstractButton *b : m_orientation->buttons())
        b->setEnabled(l.orientation);
    // Must follow the loop, which has just given all three buttons the same state; only the right
    // turn has a condition of its own.
    m_orientation->button(1)->setEnabled(l.orientation && l.rightRotation);
    m_face->setEnabled(m_logic.FontEnabled());
    m_size->setEnabled(m_logic.FontEnabled());
    m_length->setEnabled(l.length);
    m_spin->setEnabled(l.length);
    m_length->setVisible(l.lengthShown);
    m_spin->setVisible(l.lengthShown);
    m_lengthLabel->setVisible(l.lengthShown);
    for (QWidget *w : {static_cast<QWidget *>(m_printerFont), static_cast<QWidget *>(m_printerSize),
                       static_cast<QWidget *>(m_printerLabel),
                       static_cast<QWidget *>(m_printerNameLabel),
                       static_cast<QWidget *>(m_printerSizeLabel)})
        w->setVisible(l.printerShown);
    m_printerFont->setEnabled(l.printerShown);
    m_pdfGroup->setVisible(l.pdfShown);
    m_matrixGroup->setVisible(l.matrixShown);
    m_ratio->setEnabled(m_logic.RatioEnabled());
}

void CBarCodePropPage::ShowValues()
{
    // While this is set, the arrow box's handler ignores changes.
    m_showing = true;
    const BarcodePageLogic &p = m_logic;
    {
        const QSignalBlocker block(m_type);
        // Looked up by name and not by typeIndex, so an empty or unknown kind shows no selection
        // instead of the first entry.
        m_type->setCurrentIndex(p.typeName.isEmpty() ? -1 : p.TypeNames().indexOf(p.typeName));
    }
    m_tag->setText(p.tag);
    m_length->setText(p.length);
    for (QAbstractButton *b : m_textLine->buttons())
        b->setChecked(false);
    // An exclusive group does not let its checked button go, so exclusiveness is lifted meanwhile.
    // A value without a button then leaves all of them clear.
    m_textLine->setExclusive(false);
    for (QAbstractButton *b : m_textLine->buttons())
        b->setChecked(m_textLine->id(b) == p.codeText);
    m_textLine->setExclusive(true);
    m_orientation->setExclusive(false);
    for (QAbstractButton *b : m_orientation->buttons())
        b->setChecked(m_orientation->id(b) == p.orientation);
    m_orientation->setExclusive(true);
    m_printerFont->setText(p.printerFont);
    m_printerSize->setText(p.printerSize);
    m_fixed->setText(p.fixedData);
    m_fit->setChecked(p.fit == 1);
    m_ratio->setText(p.ratio);
    m_trim->setChecked(p.trim == 1);
    m_grows->setChecked(p.versionGrows == 1);
    fillVersions();
    // A version beyond the list shows as the last entry: 20 with QR-Model1, which has 15 entries,
    // gives index 14.
    m_version->setCurrentIndex(p.qrVersion < 0 ? -1 : std::min(p.qrVersion, m_version->count() - 1));
    // Automatic (-1) becomes index 0 and mask 3 becomes index 4, while "unchanged" (-2) gives no
    // selection.
    m_mask->setCurrentIndex(p.qrMask + 1 >= 0 ? p.qrMask + 1 : -1);
    m_level->setCurrentIndex(p.qrLevel);
    m_base64->setChecked(p.base64 == 1);
    // A row count of -1 means "unchanged" and must not be shifted like a real one; columns are
    // treated the same way.
    m_pdf[0]->setCurrentIndex(p.pdfRows < 0 ? -1 : p.pdfRows - kPdf417MinRows);
    m_pdf[1]->setCurrentIndex(p.pdfColumns < 0 ? -1 : p.pdfColumns - 1);
    m_pdf[2]->setCurrentIndex(p.pdfLevel);
    m_matrix->setCurrentIndex(BarcodePageLogic::MatrixIndexOf(p.matrixSize));
    fillFonts();
    showLayout();
    m_showing = false;
}

bool CBarCodePropPage::ReadValues()
{
    // Check boxes, radio buttons, fixed data and font are not read here, because their handlers
    // store each change at once. Reading the boxes would turn an untouched -1 in base64 into 0.
    BarcodePageLogic &p = m_logic;
    p.tag = m_tag->text();
    p.length = m_length->text();
    p.printerFont = m_printerFont->text();
    p.printerSize = m_printerSize->text();
    p.ratio = m_ratio->text();
    // No selection gives -1, the same mark SeedUnchanged set, so an untouched combo stays
    // unchanged.
    p.qrVersion = m_version->currentIndex();
    // Several objects: an untouched mask stays "unchanged" (-2).
    p.qrMask = m_mask->currentIndex() < 0 ? (p.multi ? -2 : -1) : m_mask->currentIndex() - 1;
    p.qrLevel = m_level->currentIndex();
    p.pdfRows = m_pdf[0]->currentIndex() < 0 ? -1 : m_pdf[0]->currentIndex() + kPdf417MinRows;
    p.pdfColumns = m_pdf[1]->currentIndex() < 0 ? -1 : m_pdf[1]->currentIndex() + 1;
    p.pdfLevel = m_pdf[2]->currentIndex();
    p.matrixSize = BarcodePageLogic::MatrixCodeOf(m_matrix->currentIndex());
    // Nothing is judged here; the checks are in Leave.
    return true;
}

void CBarCodePropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    // With several objects the tag cannot be edited, and ValuesToApply carries none.
    m_tag->setEnabled(!Values().multiSelection);
}

bool CBarCodePropPage::OnKillActive()
{
    // Leave judges the logic's values, so the fields have to be read first.
    ReadValues();
    CShowCtrl *engine = Values().engine;
    const PageFocus focus = m_logic.Leave(
        [this, engine](const QString &tag) {
            // With no engine to check against, every tag is accepted.
            return !engine || CheckPageTag(this, *engine, Values().object, tag);
        },
        [this](const QString &text) { ShowPageMessage(this, text); });
    // Leave may have lowered the length to the limit, so the field is written again even when the
    // page is then held.
    m_length->setText(m_logic.length);
    if (focus == PageFocus::Tag) {
        // Returning false keeps the page active, with the cursor in the field to be corrected.
        m_tag->setFocus();
        return false;
    }
    if (focus == PageFocus::Width) {
        m_ratio->setFocus();
        return false;
    }
    return true;
}

void CBarCodePropPage::ApplyBarcode()
{
    // Works from the logic alone: text typed since the last ReadValues is not included. Without an
    // engine nothing is applied.
    if (CShowCtrl *engine = Values().engine)
        ApplyBarcodePropsToSelection(*engine, m_logic.ValuesToApply(Values().dataSetMethod));
}

void CBarCodePropPage::ApplyFont()
{
    CShowCtrl *engine = Values().engine;
    if (!engine)
        return;
    // Name and size of the printer font go out only for the kind that shows those fields. Others
    // send an empty name and 0, whatever text the hidden fields still hold.
    const bool printer = m_logic.Layout().printerShown;
    ApplyFontAndTextToSelection(*engine, m_logic.font, printer ? m_logic.printerFont : QString(),
                                printer ? m_logic.printerSize.toInt() : 0);
}

void CBarCodePropPage::Apply()
{
    ApplyBarcode();
    ApplyFont();
}

CPropPage *MakeBarcodePage(CEditPropSheet &sheet)
{
    return new CBarCodePropPage(sheet);
}
