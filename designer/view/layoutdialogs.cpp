/*
 * Shows two settings dialogs, each a widget over a plain logic object that holds its values. The
 * compatibility dialog copies the settings in once, lets its check boxes hold the edits and merges
 * them into a copy when values() is called. The logo dialog sends a clicked mode to its logic at
 * once and refreshes the controls from there, but the typed text reaches the logic only in
 * accept(). Callers should therefore take over the results only after the dialog was accepted.
 */
#include "designer/view/layoutdialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace designer {

// ------------------------------------------------------------ other settings

QString ElseSettingsLogic::BoxText(int id)
{
    switch (id) {
    case 1269:
        return QStringLiteral("ﾃｰﾌﾞﾙﾏｸﾛで線、四角描画時幅を1文字分大きく描く　（Ver2の時の仕様）");
    case 1018: return QStringLiteral("ﾌｫﾝﾄ間で高さが同じになるように　ﾌｫﾝﾄｻｲｽﾞを選択する");
    case 1476: return QStringLiteral("ラダーの高さ指定で　0.01mmの指定を有効にする");
    case 1046: return QStringLiteral("マクロを再帰的に読み込む");
    case 1063: return QStringLiteral("カスタマーバーコードを表示RECT内に有効なバーコードで作成する");
    // An unknown id gives a null string, not an error, so a new box needs a caption here, a field
    // in valueOf() and an entry in kBoxes.
    default: return QString();
    }
}

QString ElseSettingsLogic::FontHeightWarning()
{
    return QStringLiteral("フォームを１度閉じてから再読み込みしてください\n"
                          "フォントサイズはそこから有効になります");
}

QString ElseSettingsLogic::MacroWarning(bool on)
{
    return on ? QStringLiteral("【重要！】\nマクロを再帰的に読み込むよう設定が変更されました。\n"
                               "マクロからマクロを呼び出している場合、以前と印刷の結果が異なる場合があります。")
              : QStringLiteral("【重要！】\nマクロを再帰的に読み込まないように設定が変更されました。\n"
                               "マクロからマクロを呼び出している場合、以前と印刷の結果が異なる場合があります。");
}

namespace {

// The one mapping from box id to field, shared by value() and SetValue(). The pointer leads into v
// and lives no longer than v does.
int *valueOf(layoutsettings::OtherSettings &v, int box)
{
    switch (box) {
    case 1269: return &v.wideLines;
    case 1018: return &v.fontHeightMatch;
    case 1476: return &v.ladderFineHeights;
    case 1046: return &v.macroRecursion;
    case 1063: return &v.barcodeRectFit;
    default: return nullptr;
    }
}

// OK and "ｷｬﾝｾﾙ" below the dialog's controls.
void addOkCancel(QDialog *dialog, QVBoxLayout *layout)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    // accept() is virtual, so this connection also reaches the override in COemLogoPropDlg.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace

int ElseSettingsLogic::value(int box) const
{
    // valueOf() needs a non-const object, so this const method looks the field up in a copy.
    layoutsettings::OtherSettings copy = m_values;
    const int *v = valueOf(copy, box);
    return v ? *v : 0;
}

void ElseSettingsLogic::SetValue(int box, int value)
{
    // Any nonzero value is stored as 1, so 5 becomes 1; an unknown id changes nothing.
    if (int *v = valueOf(m_values, box))
        *v = value ? 1 : 0;
}

CElseSetDlg::CElseSetDlg(const layoutsettings::OtherSettings &values, QWidget *parent)
    : QDialog(parent)
{
    m_logic.SetValues(values);
    setWindowTitle(ElseSettingsLogic::Title());
    auto *top = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("該当フォームの設定変更"), this);
    auto *g = new QVBoxLayout(group);
    g->addWidget(new QLabel(QStringLiteral("設定変更すると表示位置やｻｲｽﾞがかわるので\n調整してください"),
                            group));
    // m_boxes[i] belongs to kBoxes[i]; box() and values() rely on the same pairing.
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        const int id = ElseSettingsLogic::kBoxes[i];
        m_boxes[i] = new QCheckBox(ElseSettingsLogic::BoxText(id), group);
        m_boxes[i]->setObjectName(QString::number(id));
        m_boxes[i]->setChecked(m_logic.value(id) != 0);
        g->addWidget(m_boxes[i]);
    }
    top->addWidget(group);
    addOkCancel(this, top);
}

QCheckBox *CElseSetDlg::box(int id) const
{
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (ElseSettingsLogic::kBoxes[i] == id)
            return m_boxes[i];
    return nullptr;
}

layoutsettings::OtherSettings CElseSetDlg::values() const
{
    // Working on a copy leaves m_logic with the values the dialog opened with.
    ElseSettingsLogic logic = m_logic;
    for (size_t i = 0; i < m_boxes.size(); ++i)
        logic.SetValue(ElseSettingsLogic::kBoxes[i], m_boxes[i]->isChecked() ? 1 : 0);
    return logic.values();
}

// ---------------------------------------------------------------- the logo

void OemLogoLogic::SetValues(int mode, const QString &text, bool distributor)
{
    m_mode = mode;
    m_text = text;
    m_distributor = distributor;
}

void OemLogoLogic::ChooseMode(int mode)
{
    // The text goes even when the mode clicked is the current one.
    m_mode = mode;
    m_text.clear();
}

COemLogoPropDlg::COemLogoPropDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(OemLogoLogic::Title());
    auto *top = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("ツール・ビュアーのタヴリンロゴ表示設定"), this);
    auto *g = new QVBoxLayout(group);
    m_modes = new QButtonGroup(this);
    const char16_t *texts[] = {u"通常表示", u"文字表示", u"指定イメージ"};
    for (int mode = 0; mode < 3; ++mode) {
        auto *radio = new QRadioButton(QString::fromUtf16(texts[mode]), group);
        radio->setObjectName(QString::number(OemLogoLogic::kRadios[size_t(mode)]));
        // The button's id in the group is the mode itself, so idClicked delivers a mode and
        // button(mode) finds its radio.
        m_modes->addButton(radio, mode);
        g->addWidget(radio);
    }
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("書式"), group));
    m_edit = new QLineEdit(group);
    m_edit->setObjectName(QString::number(OemLogoLogic::kFormatEdit));
    row->addWidget(m_edit);
    g->addLayout(row);
    g->addWidget(new QLabel(QStringLiteral("文字表示の時は表示する文字を入力\n"
                                           "指定イメージの時は表示したいイメージﾌｧｲﾙの\n"
                                           "絶対パスを入力\n"
                                           "ビュアーでSetHomePath()を指定すればそこからの相対パスも可"),
                            group));
    top->addWidget(group);
    addOkCancel(this, top);
    // idClicked comes only from user clicks, not from setChecked(). With a toggled signal,
    // showValues() would run ChooseMode() and lose a text just handed to SetValues().
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int mode) {
        m_logic.ChooseMode(mode);
        showValues();
    });
    showValues();
}

void COemLogoPropDlg::SetValues(int mode, const QString &text, bool distributor)
{
    m_logic.SetValues(mode, text, distributor);
    showValues();
}

QRadioButton *COemLogoPropDlg::radio(int mode) const
{
    return qobject_cast<QRadioButton *>(m_modes->button(mode));
}

void COemLogoPropDlg::showValues()
{
    // The mode is -1 until SetValues() is called; the group has no such button, so no radio gets
    // checked.
    if (QAbstractButton *b = m_modes->button(m_logic.mode()))
        b->setChecked(true);
    m_edit->setText(m_logic.text());
    m_edit->setEnabled(m_logic.editEnabled());
}

void COemLogoPropDlg::accept()
{
    // The text must be stored before the base class closes the dialog, because the caller reads it
    // from logic() afterwards.
    m_logic.SetText(m_edit->text());
    QDialog::accept();
}

} // namespace designer
