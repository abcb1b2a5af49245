// "タイトル欄　列設定" and "明細欄　列設定".

#include "designer/props/editpropsheet.h"
#include "designer/props/pages/table/tablecolumnpages.h"
#include "designer/props/pages/table/tablepages.h"
#include "designer/props/sheetworkcopy.h"
#include "designer/props/textwidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tablepages {

namespace {

// Shows what leaving found; false when the page stays.
bool showLeave(QWidget *page, const LeaveResult &result)
{
    for (const QString &warning : result.warnings)
        ShowPageMessage(page, warning);
    if (result.MayLeave())
        return true;
    ShowPageMessage(page, result.refusal);
    return false;
}

ColumnPageSpec titleSpec()
{
    ColumnPageSpec s;
    s.count = "1038";
    s.insert = "1148";
    s.append = "1152";
    s.remove = "1149";
    s.list = "1260";
    s.headers = {u"表示文字", u"表示長", u"表示位置", u"高さ位置"};
    s.length = "1115";
    s.allLengths = "1398";
    s.lineWidth = "1282";
    s.align = {"1150", "1118", "1151"};
    s.font = {"1058", "1059"};
    s.vposOnOff = {"1067", "1068"};
    s.vpos = {"1015", "1020", "1016"};
    s.typeOnOff = {"1065", "1066"};
    s.types = {"1035", "1037", "1036", "1142"};
    s.typeTexts = {u"１行分", u"改行のある複数行", u"ワードドラップ有り", u"自動折返し"};
    s.textOnOff = {"1056", "1057"};
    s.textButton = "1154";
    s.fillOnOff = {"1049", "1050"};
    s.fillButton = "1155";
    s.fillSwatch = "1114";
    return s;
}

ColumnPageSpec detailSpec()
{
    ColumnPageSpec s;
    s.count = "1456";
    s.insert = "1133";
    s.append = "1055";
    s.remove = "1134";
    s.list = "1077";
    s.headers = {u"設定位置", u"表示長", u"表示位置", u"高さ位置"};
    s.length = "1123";
    s.allLengths = "1398";
    s.allLengthsCaption = u"長さ全列設定";
    s.lineWidth = "1273";
    s.lineWidthLabel = u"縦線太さ　(右側)";
    s.align = {"1125", "1156", "1126"};
    s.font = {"1058", "1059"};
    s.vposOnOff = {"1073", "1074"};
    s.vpos = {"1017", "1018", "1019"};
    s.typeOnOff = {"1069", "1070"};
    s.types = {"1250", "1251", "1252", "1144"};
    s.textOnOff = {"1056", "1057"};
    s.textButton = "1128";
    s.fillOnOff = {"1049", "1050"};
    s.fillButton = "1129";
    s.fillSwatch = "1114";
    return s;
}

QCheckBox *check(QWidget *parent, const char *name, const char16_t *caption)
{
    auto *box = new QCheckBox(QString::fromUtf16(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLineEdit *edit(QWidget *parent, const char *name, int limit)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(limit);
    return field;
}

} // namespace

// ---------------------------------------------------------------- title

CTableTytlPropPage::CTableTytlPropPage(CEditPropSheet &sheet)
    : ColumnListPage(sheet, 310, QStringLiteral("タイトル欄　列設定"), 29, titleSpec(), m_logic),
      m_logic(sheet.Columns().table)
{
    TopArea()->addWidget(new QLabel(QStringLiteral("タイトル欄　表示テキスト"), this));
    m_text = edit(this, "1451", TitleColumnLogic::kTextLimit);
    m_text->setFont(sheet.EditFont());
    TopArea()->addWidget(m_text);
    m_hint = new QLabel(QStringLiteral("改行は　￥ｎ　を入力　印刷時改行されます"), this);
    m_hint->setObjectName(QStringLiteral("1452"));
    TopArea()->addWidget(m_hint);
    OwnArea()->addStretch(1);
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_logic.StoreText(text);
        RefreshList();
    });
}

void CTableTytlPropPage::OnSetActive()
{
    ColumnListPage::OnSetActive();
    m_hint->setVisible(m_logic.HintShown());
}

void CTableTytlPropPage::loadOwn(bool chosen)
{
    m_text->setText(chosen ? m_logic.Text() : QString());
    m_text->setEnabled(chosen);
}

bool CTableTytlPropPage::OnKillActive()
{
    if (showLeave(this, m_logic.Leave()))
        return true;
    m_lineWidth->setFocus();
    return false;
}

// ---------------------------------------------------------------- detail

CTableColmPropPage::CTableColmPropPage(CEditPropSheet &sheet)
    : ColumnListPage(sheet, 196, QStringLiteral("明細欄　列設定"), 30, detailSpec(), m_logic),
      m_logic(sheet.Columns().table)
{
    QVBoxLayout *own = OwnArea();
    m_reference = new QPushButton(QStringLiteral("ﾀｲﾄﾙ参照"), this);
    m_reference->setObjectName(QStringLiteral("1157"));
    own->addWidget(m_reference);

    auto *writing = new QGroupBox(QStringLiteral("文字表示"), this);
    auto *writingGrid = new QGridLayout(writing);
    writingGrid->setContentsMargins(6, 4, 6, 4);
    m_vertical = check(writing, "1142", u"縦書き");
    m_rotated = check(writing, "1167", u"９０度回転（＠文字対策)");
    m_richText = check(writing, "1477", u"HTMLTAG編集表示有り");
    m_lineBreak = check(writing, "1478", u"禁則処理有り");
    writingGrid->addWidget(m_vertical, 0, 0);
    writingGrid->addWidget(m_rotated, 1, 0);
    writingGrid->addWidget(m_richText, 2, 0);
    writingGrid->addWidget(m_lineBreak, 3, 0);
    own->addWidget(writing);

    auto *offset = new QGroupBox(QStringLiteral("文字位置オフセット"), this);
    auto *offsetGrid = new QGridLayout(offset);
    offsetGrid->setContentsMargins(6, 4, 6, 4);
    m_automatic = check(offset, "1675", u"自動");
    auto offsetField = [&](const char *name) {
        auto *field = new QSpinBox(offset);
        field->setObjectName(QString::fromLatin1(name));
        // Larger numbers may be typed; the store holds them to 100.
        field->setRange(0, 999);
        field->setFont(sheet.EditFont());
        return field;
    };
    m_offsetX = offsetField("1026");
    m_offsetY = offsetField("1676");
    offsetGrid->addWidget(m_automatic, 0, 0, 1, 4);
    offsetGrid->addWidget(new QLabel(QStringLiteral("X"), offset), 1, 0);
    offsetGrid->addWidget(m_offsetX, 1, 1);
    offsetGrid->addWidget(new QLabel(QStringLiteral("Y"), offset), 1, 2);
    offsetGrid->addWidget(m_offsetY, 1, 3);
    own->addWidget(offset);

    auto *split = new QGroupBox(QStringLiteral("明細行の折返し"), this);
    auto *splitGrid = new QGridLayout(split);
    splitGrid->setContentsMargins(6, 4, 6, 4);
    // The arrows stop at 0; typed numbers are checked when the page is left.
    const auto stopAtZero = [](int value, int steps) { return std::max(0, value + steps); };
    m_splitColumn = new StepSpin(split, QStringLiteral("1104"), -999, 999);
    m_splitColumn->step = stopAtZero;
    m_splitValue = new StepSpin(split, QStringLiteral("1103"), -999, 999);
    m_splitValue->step = stopAtZero;
    splitGrid->addWidget(new QLabel(QStringLiteral("折返列"), split), 0, 0);
    splitGrid->addWidget(m_splitColumn, 0, 1);
    splitGrid->addWidget(new QLabel(QStringLiteral("折返表示開始位置\n（文字数）"), split), 1, 0);
    splitGrid->addWidget(m_splitValue, 1, 1);
    own->addWidget(split);

    m_hide = check(this, "1168", u"ﾃﾞｰﾀ無列非表示設定");
    own->addWidget(m_hide);

    auto *carry = new QGroupBox(QStringLiteral("累計繰越"), this);
    carry->setObjectName(QStringLiteral("1234"));
    m_carryGroup = carry;
    auto *carryGrid = new QGridLayout(carry);
    carryGrid->setContentsMargins(6, 4, 6, 4);
    m_carry = check(carry, "1064", u"累計繰越欄");
    m_caption = edit(carry, "1024", DetailColumnLogic::kCaptionLimit);
    m_titleColumn = edit(carry, "1025", DetailColumnLogic::kTitleColumnLimit);
    m_titleColumn->setMaximumWidth(40);
    auto *captionLabel = new QLabel(QStringLiteral("繰越タイトル"), carry);
    captionLabel->setObjectName(QStringLiteral("1065"));
    auto *columnLabel = new QLabel(QStringLiteral("ﾀｲﾄﾙ列"), carry);
    columnLabel->setObjectName(QStringLiteral("1066"));
    carryGrid->addWidget(m_carry, 0, 0, 1, 2);
    carryGrid->addWidget(captionLabel, 1, 0);
    carryGrid->addWidget(m_caption, 1, 1);
    carryGrid->addWidget(columnLabel, 2, 0);
    carryGrid->addWidget(m_titleColumn, 2, 1);
    own->addWidget(carry);
    own->addStretch(1);

    connect(m_reference, &QPushButton::clicked, this, [this] { Sheet().ShowColumnReference(0); });
    auto storeVertical = [this] {
        if (m_updating)
            return;
        m_logic.SetVerticalWriting(m_vertical->isChecked(), m_rotated->isChecked());
        LoadSelected();
    };
    connect(m_vertical, &QCheckBox::clicked, this, storeVertical);
    connect(m_rotated, &QCheckBox::clicked, this, storeVertical);
    connect(m_richText, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_updating)
            m_logic.SetRichText(on);
        LoadSelected();
    });
    connect(m_lineBreak, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_updating)
            m_logic.SetLineBreakRules(on);
        LoadSelected();
    });
    connect(m_automatic, &QCheckBox::clicked, this, [this](bool on) {
        if (m_updating)
            return;
        showOffset(m_logic.SetAutomatic(on), true);
    });
    auto storeOffset = [this] {
        if (m_updating || m_automatic->isChecked())
            return;
        m_logic.StoreOffset(m_offsetX->value(), m_offsetY->value());
        showOffset(m_logic.CellOffset(), true);
    };
    connect(m_offsetX, &QSpinBox::valueChanged, this, storeOffset);
    connect(m_offsetY, &QSpinBox::valueChanged, this, storeOffset);
    connect(m_splitColumn, &QSpinBox::valueChanged, this, [this] {
        m_logic.f.splitColumn = m_splitColumn->Text();
        m_splitValue->setEnabled(m_logic.SplitValueEnabled());
    });
}

void CTableColmPropPage::showOffset(const DetailColumnLogic::Offset &o, bool enabled)
{
    const bool updating = m_updating;
    m_updating = true;
    m_automatic->setChecked(o.automatic);
    m_automatic->setEnabled(enabled);
    m_offsetX->setValue(o.x);
    m_offsetY->setValue(o.y);
    m_offsetX->setEnabled(enabled && !o.automatic);
    m_offsetY->setEnabled(enabled && !o.automatic);
    m_updating = updating;
}

void CTableColmPropPage::showTableFields()
{
    const bool updating = m_updating;
    m_updating = true;
    const DetailColumnLogic::Fields &f = m_logic.f;
    m_splitColumn->SetText(f.splitColumn);
    m_splitValue->SetText(f.splitValue);
    m_splitColumn->setEnabled(m_logic.SplitColumnEnabled());
    m_splitValue->setEnabled(m_logic.SplitValueEnabled());
    m_hide->setChecked(f.hideColumns != 0);
    m_hide->setEnabled(!m_logic.CrossTabForm());
    m_carry->setChecked(f.carryForward != 0);
    m_caption->setText(f.caption);
    m_titleColumn->setText(f.titleColumn);
    // A cross-tab form carries nothing forward.
    m_carryGroup->setVisible(!m_logic.CrossTabForm());
    m_updating = updating;
}

void CTableColmPropPage::readTableFields()
{
    DetailColumnLogic::Fields &f = m_logic.f;
    m_splitColumn->interpretText();
    m_splitValue->interpretText();
    f.splitColumn = m_splitColumn->Text();
    f.splitValue = m_splitValue->Text();
    f.hideColumns = m_hide->isChecked() ? 1 : 0;
    f.carryForward = m_carry->isChecked() ? 1 : 0;
    f.caption = m_caption->text();
    f.titleColumn = m_titleColumn->text();
}

void CTableColmPropPage::OnSetActive()
{
    const CrossPageData &cross = Sheet().Columns().cross;
    m_logic.crossLimit = cross.fixedColumns + cross.repeatColumns;
    m_logic.Activate();
    ColumnListPage::OnSetActive();
    showTableFields();
}

void CTableColmPropPage::loadOwn(bool chosen)
{
    const DetailColumnLogic::Vertical v = m_logic.VerticalWriting();
    m_vertical->setChecked(chosen && v.vertical);
    m_vertical->setEnabled(chosen);
    m_rotated->setChecked(chosen && v.rotated);
    m_rotated->setEnabled(chosen && v.rotationEnabled);
    m_richText->setChecked(chosen && m_logic.RichText());
    m_richText->setEnabled(chosen);
    m_lineBreak->setChecked(chosen && m_logic.LineBreakRules());
    m_lineBreak->setEnabled(chosen && m_logic.LineBreakRulesEnabled());
    showOffset(chosen ? m_logic.CellOffset() : DetailColumnLogic::Offset{}, chosen);
}

bool CTableColmPropPage::OnKillActive()
{
    readTableFields();
    const LeaveResult result = m_logic.Leave();
    if (showLeave(this, result))
        return true;
    if (result.refusal == ColumnPageLogic::WideLineMessage())
        m_lineWidth->setFocus();
    else if (result.refusal.startsWith(QStringLiteral("複数行")))
        m_splitColumn->setFocus();
    else
        m_splitValue->setFocus();
    return false;
}

CPropPage *MakeTableTytlPage(CEditPropSheet &sheet)
{
    return new CTableTytlPropPage(sheet);
}

CPropPage *MakeTableColmPage(CEditPropSheet &sheet)
{
    return new CTableColmPropPage(sheet);
}

} // namespace tablepages
