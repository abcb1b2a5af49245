/*
 * Lets the user edit an image object's file, fit mode, tag and print-only flag. ImagePageLogic
 * holds the values and rules without widgets, and CImagePropPage shows them and forwards clicks to
 * it. Seeding fills the logic and ShowValues copies it to the controls. Radio buttons and the
 * check box write back on each click, while the two line edits are copied back by ReadValues, so
 * that has to run before Apply, which sends only what the logic holds.
 */
#include "designer/props/imagepage.h"

#include "designer/props/editpropsheet.h"
#include "designer/props/sheetdata.h"
#include "designer/props/textwidgets.h"
#include "engine/model/printobjs.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"
#include "ui/image/imagedialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The array index is the sizeMode value and also the radio button's id, so the order of these
// captions must not change on its own.
const std::array<QString, ImagePageLogic::kModes> &ImagePageLogic::ModeCaptions()
{
    static const std::array<QString, kModes> captions{
        QStringLiteral("選択枠に合わせて表示"), QStringLiteral("等比サイズで表示"),
        QStringLiteral("原サイズで表示"), QStringLiteral("等比サイズで領域内でセンタリング表示"),
        QStringLiteral("原サイズで領域内でセンタリング表示")};
    return captions;
}

void ImagePageLogic::Seed(const CBitmapPrntObj &image)
{
    multi = 0;
    file = image.m_data.m_strFile;
    sizeMode = image.m_data.m_nSizeMode;
    tag = image.m_data.m_strTag;
    // A stored value other than 1 counts as unchecked.
    printOnly = image.m_data.m_bPrintOnly == 1 ? 1 : 0;
    printOnlyTouched = false;
    gif = false;
}

// The state for several images: empty texts and sizeMode -1 stand for "unchanged", and multi makes
// Leave and PrintOnlyToApply treat the page differently.
void ImagePageLogic::SeedUnchanged()
{
    multi = 1;
    file.clear();
    tag.clear();
    sizeMode = -1;
    printOnly = 0;
    printOnlyTouched = false;
    gif = false;
}

void ImagePageLogic::ChooseFile(const QString &name)
{
    file = name;
    gif = name.right(4).compare(QStringLiteral(".gif"), Qt::CaseInsensitive) == 0;
    // Only the two original-size modes fall back: "a.GIF" with mode 4 ends at 0, while 1, 3 and
    // the unchanged -1 stay as they are.
    if (gif && (sizeMode == 2 || sizeMode == 4))
        sizeMode = 0;
}

void ImagePageLogic::ChooseListEntry(const QString &id)
{
    file = id.isEmpty() ? QString() : QStringLiteral("[%1]").arg(id);
}

void ImagePageLogic::ClickPrintOnly(bool on)
{
    printOnly = on ? 1 : 0;
    printOnlyTouched = true;
}

int ImagePageLogic::PrintOnlyToApply() const
{
    // With several images the box starts unchecked whatever they hold, so 0 is sent only after a
    // click; until then -1 goes out instead.
    if (multi && !printOnlyTouched)
        return -1;
    return printOnly;
}

// The callback returns true for an acceptable tag. An empty callback, or several images, skips the
// check.
PageFocus ImagePageLogic::Leave(const std::function<bool(const QString &)> &validateTag) const
{
    if (!multi && validateTag && !validateTag(tag))
        return PageFocus::Tag;
    return PageFocus::None;
}

void ImagePageLogic::Apply(CShowCtrl &engine, int dataSet) const
{
    ApplyImagePropsToSelection(engine, file, sizeMode, dataSet, PrintOnlyToApply(), multi);
}

// ---------------------------------------------------------------- widget

namespace {

// The replacement chooser lives in a function-local static, built on first use; it stays empty,
// and the real dialog is used, until a test sets one.
CImagePropPage::FileChooser &fileChooser()
{
    static CImagePropPage::FileChooser chooser;
    return chooser;
}

// Mode 0 yields a file name, another mode an image list id. Cancel gives nullopt, which differs
// from OK with an empty id: the latter makes ChooseListEntry clear the file.
std::optional<QString> chooseImage(QWidget *parent, CShowCtrl &engine, int mode)
{
    if (fileChooser())
        return fileChooser()(parent, engine, mode);
    CImageFileSelDlg dialog(parent, engine, mode);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return mode == 0 ? dialog.FileName() : dialog.Id();
}

} // namespace

// Stays in force for all pages until replaced; an empty function brings the dialog back.
void CImagePropPage::SetFileChooserForTests(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

CImagePropPage::CImagePropPage(CEditPropSheet &sheet)
    : CPropPage(sheet, 144, QStringLiteral("固有設定"), 8)
{
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("ファイル名"), this), 0, 0);
    m_file = new QLineEdit(this);
    m_file->setFont(sheet.EditFont());
    grid->addWidget(m_file, 0, 1, 1, 2);
    m_fileButton = new QPushButton(QStringLiteral("ファイル名参照"), this);
    grid->addWidget(m_fileButton, 1, 1);
    m_listButton = new QPushButton(QStringLiteral("イメージリスト参照"), this);
    grid->addWidget(m_listButton, 1, 2);
    auto *fit = new QGroupBox(QStringLiteral("表示方法"), this);
    auto *fitLayout = new QVBoxLayout(fit);
    m_modes = new QButtonGroup(this);
    for (int i = 0; i < ImagePageLogic::kModes; ++i) {
        auto *button = new QRadioButton(ImagePageLogic::ModeCaptions()[size_t(i)], fit);
        // The id equals the mode, which lets the click handler store it in sizeMode unconverted.
        m_modes->addButton(button, i);
        fitLayout->addWidget(button);
    }
    grid->addWidget(fit, 2, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("タグ"), this), 3, 0);
    m_tag = new QLineEdit(this);
    m_tag->setFont(sheet.EditFont());
    grid->addWidget(m_tag, 3, 1, 1, 2);
    m_printOnly = new QCheckBox(QStringLiteral("印刷時のみ表示"), this);
    grid->addWidget(m_printOnly, 4, 0, 1, 3);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    connect(m_modes, &QButtonGroup::idClicked, this, [this](int id) { m_logic.sizeMode = id; });
    // Uses clicked, not toggled: setChecked in ShowValues must not count as a touch, or several
    // images would get a print-only value nobody chose.
    connect(m_printOnly, &QCheckBox::clicked, this, [this](bool on) { m_logic.ClickPrintOnly(on); });
    connect(m_fileButton, &QPushButton::clicked, this, [this] {
        CShowCtrl *engine = Values().engine;
        if (!engine)
            return;
        // Takes over a typed name first, so that after Cancel the GIF rule is still applied to it.
        m_logic.file = m_file->text();
        if (const std::optional<QString> chosen = chooseImage(this, *engine, 0))
            m_logic.ChooseFile(*chosen);
        else
            m_logic.ChooseFile(m_logic.file);
        ShowValues();
    });
    connect(m_listButton, &QPushButton::clicked, this, [this] {
        CShowCtrl *engine = Values().engine;
        if (!engine)
            return;
        if (const std::optional<QString> chosen = chooseImage(this, *engine, 1)) {
            m_logic.ChooseListEntry(*chosen);
            m_file->setText(m_logic.file);
        }
    });
}

void CImagePropPage::Seed(CDrawObj *object)
{
    // An object of another type, or null, leaves the logic as it was.
    if (auto *image = dynamic_cast<CBitmapPrntObj *>(object))
        m_logic.Seed(*image);
}

void CImagePropPage::SeedUnchanged()
{
    m_logic.SeedUnchanged();
}

void CImagePropPage::showModes()
{
    for (int i = 0; i < ImagePageLogic::kModes; ++i) {
        QAbstractButton *button = m_modes->button(i);
        button->setEnabled(m_logic.ModeEnabled(i));
    }
    // -1 (several images) checks none.
    m_modes->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so exclusivity is off during this
    // loop and restored after it.
    for (QAbstractButton *button : m_modes->buttons())
        button->setChecked(m_modes->id(button) == m_logic.sizeMode);
    m_modes->setExclusive(true);
}

void CImagePropPage::ShowValues()
{
    m_file->setText(m_logic.file);
    m_tag->setText(m_logic.tag);
    m_printOnly->setChecked(m_logic.printOnly == 1);
    showModes();
}

// The mode and print-only flag are not read here because their click handlers keep the logic
// current.
bool CImagePropPage::ReadValues()
{
    m_logic.file = m_file->text();
    m_logic.tag = m_tag->text();
    return true;
}

void CImagePropPage::OnSetActive()
{
    CPropPage::OnSetActive();
    m_tag->setEnabled(!Values().multiSelection);
}

bool CImagePropPage::OnKillActive()
{
    // The tag check works on the logic's copy, so the edits have to be read first. Without an
    // engine the tag is accepted unchecked.
    ReadValues();
    CShowCtrl *engine = Values().engine;
    const PageFocus focus = m_logic.Leave([this, engine](const QString &tag) {
        return !engine || CheckPageTag(this, *engine, Values().object, tag);
    });
    if (focus == PageFocus::Tag) {
        m_tag->setFocus();
        return false;
    }
    return true;
}

void CImagePropPage::Apply()
{
    // The data set method comes from the sheet's shared values, not from this page.
    if (CShowCtrl *engine = Values().engine)
        m_logic.Apply(*engine, Values().dataSetMethod);
}

CPropPage *MakeImagePage(CEditPropSheet &sheet)
{
    return new CImagePropPage(sheet);
}
