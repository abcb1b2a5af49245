/*
 * Maintains a form's font palette in two layers: FontPaletteLogic checks and reports, while the
 * dialogs ask the user and show the result. A picked face and point size is turned into a stored
 * height, tested against the palette's limit and its existing fonts, and then handed to the
 * engine's editor, which makes the change. CFontDlg refills its list after each successful change
 * and records that the palette changed. The free functions offer single actions without the
 * palette dialog, and RunFontPaletteDialog runs the whole dialog inside one undo session.
 */
#include "designer/props/fontpalette.h"

#include "designer/props/propertysheets.h"

#include "engine/base/textvalues.h"
#include "engine/device/fdc.h"
#include "engine/edit/formeditor.h"
#include "engine/run/showctrl.h"
#include "platform/dc/gdiobjects.h"
#include "platform/dc/painterdc.h"

#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace designer {

namespace {

// While this is empty, PickFont opens Qt's font dialog.
FontPicker &picker()
{
    static FontPicker current;
    return current;
}

// A null font gives an empty name, which the row for an empty palette relies on.
QString faceOf(const CFont *font)
{
    return font ? QString::fromUtf16(font->description().lfFaceName) : QString();
}

// The fonts are measured on a device of the screen's resolution, as the
// form's own fonts were when it was opened.
class MeasureDevice {
public:
    // One pixel is enough because the image only carries the resolution for measuring. m_image
    // must be declared before m_context, which is built on its address.
    MeasureDevice() : m_image(1, 1, QImage::Format_RGB32), m_context(&m_image, 96, 96)
    {
        m_device.AttachDC(&m_context);
        m_device.SetMapMode(1);
    }
    // The device lets go of the context here, before the members are destroyed.
    ~MeasureDevice() { m_device.DetachDC(); }
    // The measure is made on this object's own device, so callers keep the MeasureDevice in a
    // local variable while they use it.
    FontMeasure Measure() { return CShowCtrl::FontMeasureOn(&m_device); }

private:
    QImage m_image;
    platform::PainterDC m_context;
    CFDC m_device;
};

void informBox(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QString(), text);
}

} // namespace

// Passing an empty picker brings Qt's font dialog back.
void SetFontPicker(FontPicker pick)
{
    picker() = std::move(pick);
}

std::optional<PickedFont> PickFont(QWidget *parent)
{
    if (picker())
        return picker()(parent);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, parent);
    if (!ok)
        return std::nullopt;
    // Fractions of a point are rounded, so 10.5 becomes 11. Qt reports -1 for a font sized in
    // pixels, which the logic's size checks turn down.
    return PickedFont{font.family(), qRound(font.pointSizeF())};
}

// ---------------------------------------------------------------- logic

FontPaletteLogic::FontPaletteLogic(CShowCtrl &engine, Inform inform)
    : m_engine(engine), m_inform(std::move(inform))
{
}

QString FontPaletteLogic::NoFaceOrSizeMessage()
{
    return QStringLiteral(u"フォント名かサイズを選択していないので登録できませんでした。");
}

QString FontPaletteLogic::SomeRegisteredMessage()
{
    return QStringLiteral(u"すでに登録しているものがありました");
}

QString FontPaletteLogic::NoSizeMessage()
{
    return QStringLiteral(u"サイズが入力されていません。サイズを入力してください");
}

QString FontPaletteLogic::DeleteQuestion()
{
    return QStringLiteral(u"選択されたフォントを削除します。よろしいですか？");
}

// RegisterSet adds these in this order and asks for room for the whole list beforehand, so a
// longer list also raises the number of free places it needs.
const std::vector<int> &FontPaletteLogic::SetSizes()
{
    static const std::vector<int> sizes{3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 25, 30};
    return sizes;
}

// Only suggestions for the copy dialog, whose size box also takes typed text.
const std::vector<int> &FontPaletteLogic::CopySizes()
{
    static const std::vector<int> sizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

// Converts points, 72 to the inch, into the form's height unit, 254 to the inch: 36 points give 36
// * 254 / 72 = 127.
int FontPaletteLogic::heightOf(int points) const
{
    return MulDivRounded(points, 254, 72);
}

// Looks for a font with the same face and height. With withLeading the font's leading is taken off
// the stored height first, so a stored 150 with a leading of 23 matches 127, which is 36 points.
// Without it the stored 150 itself must match, as Copy asks.
bool FontPaletteLogic::registered(const QString &face, int height, bool withLeading) const
{
    const FormDocument &doc = m_engine.m_doc;
    for (int i = 0; i < doc.FontCount(); ++i) {
        const CFont *font = doc.FontAt(i);
        const int stored = font->description().lfHeight - (withLeading ? doc.FontLeading(i) : 0);
        if (faceOf(font) == face && stored == height)
            return true;
    }
    return false;
}

// True means there is no room and the user has been told, so the caller must stop. Filling the
// palette exactly up to kMaxFonts is still allowed.
bool FontPaletteLogic::full(int adding)
{
    if (m_engine.FontCount() + adding <= FormDocument::kMaxFonts)
        return false;
    m_inform(FormEditor::PaletteFullMessage());
    return true;
}

// Returns a palette index, or -1 when nothing was registered. A cancelled pick gives -1 without a
// message. The search repeats the comparison of registered() because it needs the index of the
// match, not just a yes or no.
int FontPaletteLogic::Register(const std::optional<PickedFont> &pick, bool refuseDuplicates)
{
    if (!pick || full(1))
        return -1;
    const int height = heightOf(pick->points);
    const FormDocument &doc = m_engine.m_doc;
    for (int i = 0; i < doc.FontCount(); ++i) {
        const CFont *font = doc.FontAt(i);
        if (faceOf(font) == pick->face
            && font->description().lfHeight - doc.FontLeading(i) == height) {
            // Callers that only need the font get the index of the one already there; the others
            // are told and get -1.
            if (!refuseDuplicates)
                return i;
            m_inform(FormEditor::FontRegisteredMessage());
            return -1;
        }
    }
    if (pick->face.isEmpty() || height <= 0) {
        m_inform(NoFaceOrSizeMessage());
        return -1;
    }
    MeasureDevice device;
    return m_engine.Editor().AddPaletteFont(pick->face, height, device.Measure());
}

// Adds the picked face in each size of SetSizes, skipping sizes already registered. Room is
// required for the full set even when some sizes would be skipped, so the loop cannot run out of
// places halfway.
int FontPaletteLogic::RegisterSet(const std::optional<PickedFont> &pick)
{
    if (!pick || full(int(SetSizes().size())))
        return -1;
    if (pick->face.isEmpty() || pick->points <= 0) {
        m_inform(NoFaceOrSizeMessage());
        return -1;
    }
    MeasureDevice device;
    const FontMeasure measure = device.Measure();
    bool told = false;
    // Stays -1 unless the picked size itself is added now. A pick of 10 points yields the index of
    // the new 10-point font, but 17 points, which is not in the set, or a 10-point font already
    // present yields -1 although other sizes were added.
    int chosen = -1;
    for (int points : SetSizes()) {
        const int height = heightOf(points);
        if (registered(pick->face, height, true)) {
            // The user is told once, however many sizes are skipped.
            if (!told)
                m_inform(SomeRegisteredMessage());
            told = true;
            continue;
        }
        const int index = m_engine.Editor().AddPaletteFont(pick->face, height, measure);
        if (points == pick->points)
            chosen = index;
    }
    return chosen;
}

// Gives -1 for a cancelled pick or a font already in the palette, 0 when the face or size is
// missing, and otherwise the editor's own result. OnChange takes only 1 as a completed change.
int FontPaletteLogic::Change(const std::optional<PickedFont> &pick, int index)
{
    if (!pick)
        return -1;
    const int height = heightOf(pick->points);
    // The changed font counts too: a change onto its own face and size is refused.
    if (registered(pick->face, height, true)) {
        m_inform(FormEditor::FontRegisteredMessage());
        return -1;
    }
    if (pick->face.isEmpty() || height <= 0) {
        m_inform(NoFaceOrSizeMessage());
        return 0;
    }
    MeasureDevice device;
    return m_engine.Editor().ChangePaletteFont(index, pick->face, height, device.Measure());
}

// Adds a font based on the one at index, in the height given by sizeText. A negative result means
// nothing was added; a missing source font gives it without a message.
int FontPaletteLogic::Copy(int index, const QString &sizeText)
{
    const CFont *source = m_engine.FontAt(index);
    if (!source || index < 0 || full(1))
        return -1;
    const int height = heightOf(sizeText.trimmed().toInt());
    // The new height is compared with the stored heights as they are, leading included, unlike in
    // Register and Change.
    if (registered(faceOf(source), height, false)) {
        m_inform(FormEditor::FontRegisteredMessage());
        return -1;
    }
    return m_engine.Editor().AddPaletteFontCopy(index, height);
}

// A positive result is the use count that kept the font from being deleted, and the user is told
// it. OnDelete takes only 0 as deleted.
int FontPaletteLogic::Delete(int index)
{
    const int use = m_engine.Editor().DeletePaletteFont(index);
    if (use > 0)
        m_inform(FormEditor::FontUseMessage(use));
    return use;
}

std::vector<FontPaletteLogic::Row> FontPaletteLogic::Rows() const
{
    std::vector<Row> rows;
    // Pads to two digits: 1 becomes "01", while 100 stays "100".
    auto number = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const int count = m_engine.FontCount();
    // An empty palette still shows one row, the default font. That row has no palette entry behind
    // it, so the dialog's handlers must test the row against FontCount before they use it as an
    // index.
    if (count == 0) {
        const CFont *font = m_engine.m_doc.DefaultFont();
        // The reverse of heightOf: a height of 127 gives 127 * 72 / 254 = 36 points.
        const int points = font ? MulDivRounded(font->description().lfHeight, 72, 254) : 0;
        rows.push_back({number(1), faceOf(font), QString::number(points)});
        return rows;
    }
    for (int i = 0; i < count; ++i)
        rows.push_back({number(i + 1), faceOf(m_engine.FontAt(i)),
                        QString::number(m_engine.Editor().PaletteFontPoints(i))});
    return rows;
}

// A cancelled dialog reaches Register as an empty pick and comes back as -1 without a message.
int RegisterFontByDialog(CShowCtrl &engine, QWidget *parent, bool refuseDuplicates)
{
    FontPaletteLogic logic(engine, [parent](const QString &text) { informBox(parent, text); });
    return logic.Register(PickFont(parent), refuseDuplicates);
}

// The result can be -1 although fonts were added, as RegisterSet reports only the picked size.
int RegisterFontByNameSize(CShowCtrl &engine, QWidget *parent)
{
    FontPaletteLogic logic(engine, [parent](const QString &text) { informBox(parent, text); });
    return logic.RegisterSet(PickFont(parent));
}

int ChangeFontByDialog(CShowCtrl &engine, QWidget *parent, int index)
{
    FontPaletteLogic logic(engine, [parent](const QString &text) { informBox(parent, text); });
    return logic.Change(PickFont(parent), index);
}

// ---------------------------------------------------------------- copy dialog

CFontCopyDlg::CFontCopyDlg(const QString &face, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(u"フォントコピー"));
    m_face = new QLineEdit(face, this);
    m_face->setReadOnly(true);
    m_size = new QComboBox(this);
    m_size->setEditable(true);
    for (int points : FontPaletteLogic::CopySizes())
        m_size->addItem(QString::number(points));
    // Adding items to an empty combo box selects the first one. Clearing that leaves the size
    // blank, so the user has to choose or type one.
    m_size->setCurrentIndex(-1);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral(u"フォント名"), m_face);
    form->addRow(QStringLiteral(u"サイズ"), m_size);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral(u"キャンセル"), this);
    ok->setDefault(true);
    // accept is virtual, so this reaches the check in CFontCopyDlg::accept.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

QString CFontCopyDlg::SizeText() const
{
    return m_size->currentText().trimmed();
}

// A blank size keeps the dialog open, so an accepted dialog has a size text that is not empty.
void CFontCopyDlg::accept()
{
    if (SizeText().isEmpty()) {
        QMessageBox::information(this, QString(), FontPaletteLogic::NoSizeMessage());
        return;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- palette dialog

CFontDlg::CFontDlg(CShowCtrl &engine, QWidget *parent)
    : QDialog(parent), m_engine(engine),
      m_logic(engine, [this](const QString &text) { inform(text); })
{
    setWindowTitle(QStringLiteral(u"フォントパレット設定"));
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({QStringLiteral(u"№"), QStringLiteral(u"フォント名"),
                             QStringLiteral(u"サイズ")});
    m_list->setMinimumSize(360, 300);
    m_list->setColumnWidth(0, 90);
    m_list->setColumnWidth(1, 180);
    auto *add = new QPushButton(QStringLiteral(u"追加"), this);
    auto *addSet = new QPushButton(QStringLiteral(u"一式追加"), this);
    auto *remove = new QPushButton(QStringLiteral(u"削除"), this);
    auto *change = new QPushButton(QStringLiteral(u"変更"), this);
    m_copy = new QPushButton(QStringLiteral(u"コピー追加"), this);
    auto *close = new QPushButton(QStringLiteral(u"閉じる"), this);
    auto *help = new QPushButton(QStringLiteral(u"ヘルプ"), this);
    // Help topics come with the designer's help; the button waits for them.
    help->setEnabled(false);
    add->setObjectName(QStringLiteral("add"));
    addSet->setObjectName(QStringLiteral("addSet"));
    remove->setObjectName(QStringLiteral("delete"));
    change->setObjectName(QStringLiteral("change"));
    m_copy->setObjectName(QStringLiteral("copy"));
    close->setObjectName(QStringLiteral("close"));
    m_copy->setEnabled(false);
    connect(add, &QPushButton::clicked, this, &CFontDlg::OnAdd);
    connect(addSet, &QPushButton::clicked, this, &CFontDlg::OnAddSet);
    connect(remove, &QPushButton::clicked, this, &CFontDlg::OnDelete);
    connect(change, &QPushButton::clicked, this, &CFontDlg::OnChange);
    connect(m_copy, &QPushButton::clicked, this, &CFontDlg::OnCopy);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Copying needs a source row, so the button follows the selection.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_copy->setEnabled(selectedRow() >= 0); });
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {add, addSet, remove, change, m_copy})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto *top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(buttons);
    auto *note = new QLabel(
        QStringLiteral(u"注）　変更すると現在使用している\n　　　フォントも連動して変わります"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(note);
    fill(-1);
}

void CFontDlg::inform(const QString &text)
{
    QMessageBox::information(this, QString(), text);
}

// Rebuilds the list from the palette. Clearing drops the selection, so the caller names the row to
// select afterwards; -1 or a row past the end selects none.
void CFontDlg::fill(int select)
{
    m_list->clear();
    for (const FontPaletteLogic::Row &row : m_logic.Rows())
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{row.number, row.face, row.size}));
    if (select >= 0 && select < m_list->topLevelItemCount()) {
        m_list->setCurrentItem(m_list->topLevelItem(select));
        m_list->setFocus();
    }
    // Set here as well, so the button is right even when the refill raised no selection signal.
    m_copy->setEnabled(selectedRow() >= 0);
}

// The row equals the palette index because Rows lists the fonts in palette order; -1 means nothing
// is selected.
int CFontDlg::selectedRow() const
{
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    return items.isEmpty() ? -1 : m_list->indexOfTopLevelItem(items.front());
}

// Passes true, so a font already in the palette is reported and the list stays as it is.
void CFontDlg::OnAdd()
{
    if (m_logic.Register(PickFont(this), true) < 0)
        return;
    m_paletteChanged = true;
    fill(0);
}

void CFontDlg::OnAddSet()
{
    // The count before and after shows whether anything was added. RegisterSet's result cannot,
    // since it is -1 whenever the picked size was not among the fonts added.
    const int before = m_engine.FontCount();
    m_logic.RegisterSet(PickFont(this));
    if (m_engine.FontCount() == before)
        return;
    m_paletteChanged = true;
    fill(0);
}

void CFontDlg::OnDelete()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_engine.FontCount())
        return;
    const QString question = FontPaletteLogic::DeleteQuestion();
    // confirmDelete, when set, answers in place of the message box.
    const bool yes = confirmDelete
                         ? confirmDelete(question)
                         : QMessageBox::question(this, QStringLiteral(u"フォント削除"), question,
                                                 QMessageBox::Ok | QMessageBox::Cancel)
                               == QMessageBox::Ok;
    if (!yes || m_logic.Delete(row) != 0)
        return;
    m_paletteChanged = true;
    // Selects the font that moved up into the gap, or the new last one: deleting row 4 of five
    // fonts leaves four, and min(4, 3) selects row 3. Deleting the only font gives -1, and the
    // default font's row is shown unselected.
    fill(std::min(row, m_engine.FontCount() - 1));
}

void CFontDlg::OnChange()
{
    const int row = selectedRow();
    if (row >= 0 && row < m_engine.FontCount()) {
        const CFont *font = m_engine.FontAt(row);
        // Taken before the change, because MarkFontUsers needs the label the font had until then.
        const QString former = FormEditor::FontLabel(font);
        // MarkFontUsers stands to the left of the ||, so it runs for every change, even when an
        // earlier one has already set m_tableFontsChanged. With the operands swapped, later
        // changes would leave their users unmarked.
        if (m_logic.Change(PickFont(this), row) == 1) {
            // The grids, tables and cross tables using it were marked by the engine.
            m_tableFontsChanged = m_engine.Editor().MarkFontUsers(row, former) != 0
                                  || m_tableFontsChanged;
            m_paletteChanged = true;
            fill(row);
        }
    }
    m_list->setFocus();
}

void CFontDlg::OnCopy()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_engine.FontCount())
        return;
    // Copy checks the room again; testing here first spares the user from entering a size for a
    // full palette.
    if (m_engine.FontCount() + 1 > FormDocument::kMaxFonts) {
        inform(FormEditor::PaletteFullMessage());
        return;
    }
    const QString face = faceOf(m_engine.FontAt(row));
    // Stays empty when the copy dialog is cancelled, which ends the action without a message.
    std::optional<QString> size;
    if (askCopySize) {
        size = askCopySize(face);
    } else {
        CFontCopyDlg dialog(face, this);
        if (dialog.exec() == QDialog::Accepted)
            size = dialog.SizeText();
    }
    if (!size || size->isEmpty() || m_logic.Copy(row, *size) < 0)
        return;
    m_paletteChanged = true;
    fill(0);
}

} // namespace designer

// The undo session opens before the dialog exists and ends after it closes, so all palette edits
// made in it fall within one session. The result of exec is not used: edits take effect as they
// are made, and the return value only says whether there were any.
bool RunFontPaletteDialog(CShowCtrl &engine, QWidget *parent)
{
    UndoDialogSession session(engine.m_doc.m_undoHistory);
    designer::CFontDlg dialog(engine, parent);
    dialog.resize(560, 460);
    dialog.exec();
    session.End(101);
    return dialog.PaletteChanged();
}
