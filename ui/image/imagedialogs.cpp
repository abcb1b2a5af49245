/*
 * Binds an image list editor, its preview pane and a file chooser to logic objects that hold the
 * data. The handlers pass tree rows to the logic and then rebuild the tree from it, so rows have
 * to stay in the order of the logic's lists. m_filling marks such a rebuild so that its selection
 * signals are ignored. The form's own image list is replaced in accept(), after the ids and the
 * folder have been checked.
 */
#include "ui/image/imagedialogs.h"

#include "engine/device/fdc.h"
#include "engine/image/imagepath.h"
#include "engine/run/engineimages.h"
#include "engine/run/showctrl.h"
#include "platform/dc/painterdc.h"
#include "platform/paths.h"
#include "ui/common/messageasker.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Indexes into m_buttons. They have to follow the order of the captions in the constructor, where
// one loop creates the buttons.
constexpr int kAdd = 0, kAddAll = 1, kRemove = 2, kRemoveAll = 3;

CImageListDlg::FolderChooser &folderChooser()
{
    // One slot shared by all the dialogs, created empty on first use; while it is empty, browse()
    // opens the real folder dialog.
    static CImageListDlg::FolderChooser chooser;
    return chooser;
}

QTreeWidget *makeList(QWidget *parent, const QStringList &headers)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    return list;
}

int currentRow(const QTreeWidget *list)
{
    QTreeWidgetItem *item = list->currentItem();
    // A tree can have a current item that is not selected. That counts as no choice and gives -1,
    // like an empty list.
    return item && item->isSelected() ? list->indexOfTopLevelItem(item) : -1;
}

} // namespace

// ---------------------------------------------------------------- preview

ImagePreviewFrame::ImagePreviewFrame(CShowCtrl &engine, QWidget *parent)
    : QWidget(parent), m_engine(engine)
{
    setMinimumSize(200, 150);
}

void ImagePreviewFrame::Show(const QString &name, const QString &folder)
{
    m_name = name;
    m_folder = folder;
    // update() only schedules a repaint, so the name and folder are kept in members for
    // paintEvent() to read later.
    update();
}

void ImagePreviewFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(192, 192, 192));
    if (m_name.isEmpty())
        return;
    constexpr double kDpi = 96.0;
    // Converts pixels at 96 dpi to tenths of a millimetre: 96 pixels are 254 units, and a width of
    // 200 gives 529 after truncation.
    const auto tenths = [&](int pixels) { return int(pixels * 254 / kDpi); };
    platform::PainterDC context(&painter, kDpi, kDpi);
    CFDC dc;
    dc.AttachDC(&context);
    dc.SetMapMode(MM_LOMETRIC);
    ImageDrawContext images = ImageContextOf(&m_engine);
    // A file of the folder being edited is drawn from that folder.
    if (!m_name.startsWith(u'[')) {
        images.folders.folder = m_folder;
        images.folders.useFolder2 = false;
    }
    // In MM_LOMETRIC a unit is 0.1 mm and y grows upwards, so the bottom edge is negative: a
    // height of 150 pixels becomes -396.
    RECT r{0, 0, tenths(width()), -tenths(height())};
    DrawImage(&dc, images, m_name, &r, 1);
    dc.DetachDC();
}

// ---------------------------------------------------------------- image list

void CImageListDlg::SetFolderChooserForTests(FolderChooser chooser)
{
    // Passing an empty function brings the real folder dialog back.
    folderChooser() = std::move(chooser);
}

CImageListDlg::CImageListDlg(QWidget *parent, CShowCtrl &engine)
    : QDialog(parent), m_engine(engine)
{
    setWindowTitle(QStringLiteral("イメージリストの編集"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("編集用ディレクトリ"), this), 0, 0);
    m_folder = new QLineEdit(this);
    m_folder->setMaxLength(255);
    grid->addWidget(m_folder, 0, 1, 1, 3);
    m_browse = new QPushButton(QStringLiteral("："), this);
    m_browse->setFixedWidth(28);
    grid->addWidget(m_browse, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("運用　URL or ﾃﾞｨﾚｸﾄﾘ"), this), 1, 0);
    m_run = new QLineEdit(this);
    m_run->setMaxLength(511);
    grid->addWidget(m_run, 1, 1, 1, 4);

    m_entries = makeList(this, {QStringLiteral("ID"), QStringLiteral("ファイル名")});
    grid->addWidget(m_entries, 2, 0, 5, 2);
    const QString captions[4] = {QStringLiteral("<　リストに追加"), QStringLiteral("<<　全選択　　"),
                                 QStringLiteral("リストから削除　>"),
                                 QStringLiteral("　　全削除　 　>>")};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QPushButton(captions[i], this);
        // Push buttons in a QDialog are auto-default, so without this the Enter key could trigger
        // a change to the list.
        m_buttons[i]->setAutoDefault(false);
        grid->addWidget(m_buttons[i], 2 + i, 2);
    }
    m_files = makeList(this, {QStringLiteral("ファイル名")});
    grid->addWidget(m_files, 2, 3, 5, 2);
    grid->addWidget(new QLabel(QStringLiteral("ID"), this), 7, 0);
    m_id = new QLineEdit(this);
    m_id->setMaxLength(99);
    grid->addWidget(m_id, 7, 1);
    m_previewBox = new QCheckBox(QStringLiteral("ｲﾒｰｼﾞﾌﾟﾚﾋﾞｭｰ"), this);
    m_previewBox->setChecked(true);
    grid->addWidget(m_previewBox, 7, 3);
    m_preview = new ImagePreviewFrame(engine, this);
    grid->addWidget(m_preview, 8, 3, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("同じイメージが複数回使用されるときに設定すると表示が高速化されます"),
                               this),
                    8, 0, 1, 3, Qt::AlignTop);
    auto *box = new QDialogButtonBox(this);
    box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    box->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    box->addButton(QStringLiteral("ヘルプ"), QDialogButtonBox::HelpRole)->setEnabled(false);
    grid->addWidget(box, 9, 0, 1, 5);
    connect(box, &QDialogButtonBox::accepted, this, &CImageListDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Open() has to run before the fills, which read the logic's lists. The list signals are
    // connected further down, so this first fill runs no handler.
    const QStringList messages = m_logic.Open(engine.m_doc, QDir::currentPath());
    fillFiles();
    fillEntries();
    m_run->setText(m_logic.runFolder);
    m_folder->setText(m_logic.FolderText());
    m_id->setEnabled(false);
    // The messages are captured by value because the call runs after the constructor has returned.
    // Passing the dialog as context drops the call if the dialog is destroyed first.
    if (!messages.isEmpty()) {
        // Said once the dialog is on the screen, as on opening.
        QTimer::singleShot(0, this, [this, messages] {
            for (const QString &text : messages)
                tell(text);
        });
    }

    connect(m_browse, &QPushButton::clicked, this, &CImageListDlg::browse);
    // The handlers take a copy of this lambda, since the local is gone when they run. The flag
    // sends the focus to the entries after adding and to the files after removing.
    const auto afterEntryChange = [this](bool focusEntries) {
        fillEntries();
        m_id->clear();
        m_id->setEnabled(false);
        (focusEntries ? m_entries : m_files)->setFocus();
    };
    connect(m_buttons[kAdd], &QPushButton::clicked, this, [this, afterEntryChange] {
        const QString message = m_logic.Add(currentRow(m_files));
        // A refused file leaves the tree, the id field and the focus as they were.
        if (!message.isEmpty()) {
            tell(message);
            return;
        }
        afterEntryChange(true);
    });
    connect(m_buttons[kAddAll], &QPushButton::clicked, this, [this, afterEntryChange] {
        for (const QString &text : m_logic.AddAll())
            tell(text);
        afterEntryChange(true);
    });
    connect(m_buttons[kRemove], &QPushButton::clicked, this, [this, afterEntryChange] {
        // Remove() takes no row, so the current one is handed to the logic first; it is -1 when
        // nothing is selected.
        m_logic.Select(currentRow(m_entries));
        m_logic.Remove();
        afterEntryChange(false);
    });
    connect(m_buttons[kRemoveAll], &QPushButton::clicked, this, [this, afterEntryChange] {
        m_logic.RemoveAll();
        afterEntryChange(false);
    });
    connect(m_entries, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Without this guard the clear() in fillEntries() would pass row -1 to the logic in the
        // middle of a rebuild.
        if (m_filling)
            return;
        m_logic.Select(currentRow(m_entries));
        m_id->setEnabled(m_logic.IdEditable());
        m_filling = true;
        // entries is indexed without a check, so IdEditable() must be true only while selected is
        // a valid index.
        m_id->setText(m_logic.IdEditable() ? m_logic.entries[size_t(m_logic.selected)].id
                                           : QString());
        m_filling = false;
    });
    // textEdited reports typing only. The setText() and clear() calls in the other handlers
    // therefore do not come back here and change an id.
    connect(m_id, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_logic.SetSelectedId(text);
        // The rebuild selects the same row again, and m_filling keeps that from rewriting the id
        // field, which would move the cursor while the user types.
        fillEntries();
    });
    connect(m_files, &QTreeWidget::itemSelectionChanged, this, &CImageListDlg::showPreview);
    connect(m_previewBox, &QCheckBox::clicked, this, &CImageListDlg::showPreview);
    resize(640, 420);
}

// Looks a button up by its numeric control id. An unknown id gives nullptr, so callers have to
// expect that.
QPushButton *CImageListDlg::Button(int id) const
{
    switch (id) {
    case 1066: return m_buttons[kAdd];
    case 1056: return m_buttons[kAddAll];
    case 1028: return m_buttons[kRemove];
    case 1057: return m_buttons[kRemoveAll];
    case 1445: return m_browse;
    default: return nullptr;
    }
}

void CImageListDlg::tell(const QString &text)
{
    uicommon::TellUser(this, windowTitle(), text);
}

void CImageListDlg::fillEntries()
{
    m_filling = true;
    // The selected row is noted before the tree is cleared and restored only if it still exists:
    // with two rows left, a kept row of 2 selects nothing.
    const int keep = m_logic.selected;
    m_entries->clear();
    for (const ImageListItem &item : m_logic.entries)
        m_entries->addTopLevelItem(new QTreeWidgetItem({item.id, item.fileName}));
    if (keep >= 0 && keep < m_entries->topLevelItemCount()) {
        m_entries->setCurrentItem(m_entries->topLevelItem(keep));
        m_entries->topLevelItem(keep)->setSelected(true);
    }
    // The ID column gets a third of the visible width but at least 40 pixels: 240 gives 80, while
    // 90 would give 30 and is raised to 40.
    m_entries->setColumnWidth(0, std::max(40, m_entries->viewport()->width() / 3));
    m_filling = false;
}

void CImageListDlg::fillFiles()
{
    // m_filling is not set here, so clearing a list with a selected file also runs showPreview(),
    // by then with row -1.
    m_files->clear();
    for (const QString &file : std::as_const(m_logic.files))
        m_files->addTopLevelItem(new QTreeWidgetItem({file}));
}

void CImageListDlg::browse()
{
    const QString title = QStringLiteral("画像ファイルがあるフォルダを指定してください");
    const QString start = m_logic.BrowseStart(m_folder->text());
    const QString chosen = folderChooser()
        ? folderChooser()(this, title, start)
        : QFileDialog::getExistingDirectory(this, title, start, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    const QString message = m_logic.ChooseFolder(chosen);
    // The file list and folder text are refreshed even when there is a message, so the widgets
    // match what the logic holds before the user reads it.
    fillFiles();
    m_folder->setText(m_logic.FolderText());
    if (!message.isEmpty())
        tell(message);
    // Called directly because clearing a list without a selection sends no signal, and the preview
    // still has to take over the new folder.
    showPreview();
}

void CImageListDlg::showPreview()
{
    if (!m_previewBox->isChecked()) {
        // An empty name makes paintEvent() stop after the grey background.
        m_preview->Show(QString(), QString());
        return;
    }
    m_preview->Show(m_logic.PreviewName(currentRow(m_files)), m_logic.editFolder);
}

void CImageListDlg::accept()
{
    QString folder;
    // Ok() compares the edited state and fills in the folder to load from. Duplicate ids keep the
    // dialog open for correction; an unchanged list closes it as accepted without touching the
    // form.
    switch (m_logic.Ok(m_folder->text(), m_run->text(), &folder)) {
    case imagedlg::ImageListLogic::OkStep::Duplicate:
        tell(imagedlg::kDuplicateIdMessage);
        return;
    case imagedlg::ImageListLogic::OkStep::Unchanged:
        QDialog::accept();
        return;
    case imagedlg::ImageListLogic::OkStep::Replace:
        break;
    }
    // The folder is checked before the form is touched: a folder that
    // cannot be reached keeps the old list and its images.
    QString problem;
    // A web address is no local directory, so the directory check is skipped for it. For other
    // folders any result but 0 is a failure, with the reason in problem.
    if (!platform::isHttpUrl(folder) && imagepath::CheckImageDirectory(folder, &problem) != 0) {
        tell(problem);
        // The dialog ends as cancelled although OK was pressed, and m_replaced is not set on this
        // path.
        QDialog::reject();
        return;
    }
    // Images that could not be loaded do not undo the replacement: their names are kept in
    // m_failed and shown, and the dialog still closes as accepted.
    m_failed = ReplaceImageList(m_engine.m_doc, folder, m_logic.runFolder, m_logic.entries);
    m_replaced = true;
    if (!m_failed.isEmpty())
        tell(QStringLiteral("読み込めなかった画像ファイル: %1").arg(m_failed.join(QStringLiteral(", "))));
    QDialog::accept();
}

// ---------------------------------------------------------------- file selection

CImageFileSelDlg::CImageFileSelDlg(QWidget *parent, CShowCtrl &engine, int mode)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ファイル選択"));
    auto *grid = new QGridLayout(this);
    m_list = new QListWidget(this);
    grid->addWidget(m_list, 0, 0);
    auto *box = new QDialogButtonBox(this);
    box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    box->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    box->addButton(QStringLiteral("ヘルプ"), QDialogButtonBox::HelpRole)->setEnabled(false);
    grid->addWidget(box, 1, 0);
    // OK needs no handler of its own, because the logic has been told of each change of row as it
    // happened.
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Fills the lines and the message that are read below, so it has to come first.
    m_logic.Open(engine.m_doc, mode, QDir::currentPath());
    m_list->addItems(m_logic.lines);
    // The row in the list is the index into the logic's lines. Qt reports -1 when there is no
    // current row, so Select() gets that value too.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_logic.Select(row); });
    if (!m_logic.message.isEmpty()) {
        const QString text = m_logic.message;
        QTimer::singleShot(0, this,
                           [this, text] { uicommon::TellUser(this, windowTitle(), text); });
    }
    resize(360, 300);
}
