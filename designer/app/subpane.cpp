/*
 * Runs the designer's side pane: a tree with the work folder as root and its forms as children,
 * and buttons for file commands, display data and page parts. Choosing a form's item ends in
 * OnSelChanged, which has the open form let go, names the new path in the document and sends an
 * event; events for the pane itself arrive in OnViewEvent. A change of folder rebuilds the tree
 * through ListFormFiles and FillTree. While m_filling is set the selection handler is mute, so
 * code can alter the tree without opening forms. m_workFolder, the path box and the document's
 * folder have to be kept in step.
 */
#include "designer/app/subpane.h"

#include "designer/app/kqeditorapp.h"
#include "designer/app/kqeditordoc.h"
#include "designer/app/mainframe.h"
#include "designer/app/regionbutton.h"
#include "designer/app/savepath.h"
#include "designer/app/usersettings.h"
#include "designer/props/captionchooser.h"
#include "platform/launch.h"
#include "ui/common/styleicons.h"
#include "ui/data/smalldatadialogs.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace designer {

namespace {

// Events the pane sends.
constexpr int kEventOpen = 15;
constexpr int kEventClose = 16;
constexpr int kEventSaveInto = 18;
constexpr int kEventRenamedModified = 22;
constexpr int kEventRenamed = 27;
constexpr int kEventLoadStartData = 47;
constexpr int kEventDisplayData = 53;  // 53 to 58 for choices 0 to 5

const QString kRootChoiceTitle =
    QStringLiteral("Qvfファイルがあるフォルダーまたは新規作成する作業フォルダーを指定してください");

struct ButtonRow {
    int id;
    const char16_t *caption;
    const char16_t *tip;
};

// The nine picture buttons and their tooltips.
const ButtonRow kButtons[] = {
    {CSubPane::kChangeFolder, u"：", u"ホームディレクトリの変更"},
    {CSubPane::kExplorer, u"", u"エクスプローラ起動"},
    {CSubPane::kDelete, u"ﾌｧｲﾙ削除", u"ﾌｫｰﾑﾌｧｲﾙの削除"},
    {CSubPane::kCopy, u"複写", u"ﾌｫｰﾑﾌｧｲﾙを複写"},
    {CSubPane::kRename, u"名前変更", u"ﾌｫｰﾑﾌｧｲﾙ名の変更"},
};
const ButtonRow kDataButtons[] = {
    {CSubPane::kDataDef, u"Def", u"ﾃﾞﾌｫﾙﾄﾃﾞｰﾀで表示"},
    {CSubPane::kDataDefCsv, u"D+C", u"ﾃﾞﾌｫﾙﾄ＋CSVﾃﾞｰﾀで表示"},
    {CSubPane::kDataCsv, u"Csv", u"CSVﾃﾞｰﾀで表示"},
    {CSubPane::kDataProp, u"Prop", u"ﾌﾟﾛﾊﾟﾃｨを表示"},
};

struct ToggleRow {
    int id;
    int shape;
    QRect rect;
    const char16_t *tip;
};
// The order matters: buildControls numbers the rows 1 to 4 as page parts. QRect counts both corner
// points as inside, so the first region is 49 by 59 pixels. Rows three and four share one
// rectangle, and setToggles decides whether the fourth is shown there.
const ToggleRow kToggles[] = {
    {CSubPane::kTab1, 0, QRect(QPoint(5, 5), QPoint(53, 63)), u"１ページ目を編集"},
    {CSubPane::kTab2, 1, QRect(QPoint(40, 30), QPoint(92, 92)), u"２ページ目以降を編集"},
    {CSubPane::kTab3, 2, QRect(QPoint(75, 55), QPoint(123, 113)), u"最終ページを編集"},
    {CSubPane::kTab4, 1, QRect(QPoint(75, 55), QPoint(123, 113)), nullptr},
};

// Entry i is the text for kLayoutPictures[i], so both lists must keep the same order and this one
// must not be shorter.
const char16_t *const kPictureTexts[] = {u"集計表", u"ラダー", u"シール", u"切替", u"クロス",
                                         u"複数頁"};

} // namespace

// Restores the last folder and form name from the settings, but lists nothing yet; OnInitDialog
// does that. The questions to the user go through callable members set here. With m_interactive
// false they answer at once: ask says no and the choosers return a null string, so a command that
// needs an answer stops without changing anything.
CSubPane::CSubPane(CKQEditorDoc &document, UserSettings &settings, CMainFrame *frame,
                   QWidget *parent)
    : QWidget(parent), m_doc(document), m_settings(settings), m_frame(frame)
{
    setObjectName(QStringLiteral("CSubPane"));
    m_workFolder = settings.lastFolder;
    m_currentName = settings.lastFile;
    buildControls();
    m_pathBox->setText(m_workFolder);

    message = [this](const QString &text, bool warning) {
        if (!m_interactive) {
            // Line breaks become spaces, so each message stays one line on stderr.
            std::fprintf(stderr, "KQEditor: %s\n", qPrintable(QString(text).replace(u'\n', u' ')));
            return;
        }
        QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information,
                        QStringLiteral("KQEditor"), text, QMessageBox::Ok, window());
        box.exec();
    };
    ask = [this](const QString &caption, const QString &text, bool yesNo) {
        if (!m_interactive)
            return false;
        const auto buttons = yesNo ? QMessageBox::Yes | QMessageBox::No
                                   : QMessageBox::Ok | QMessageBox::Cancel;
        QMessageBox box(QMessageBox::Question, caption.isEmpty() ? QStringLiteral("KQEditor") : caption,
                        text, buttons, window());
        const int answer = box.exec();
        return answer == QMessageBox::Yes || answer == QMessageBox::Ok;
    };
    askName = [this](const QString &prompt, const QString &proposed) {
        if (!m_interactive)
            return QString();
        // The prompt is the window's title; both boxes start with the name.
        CFileHenkouDlg dialog(window());
        dialog.SetNames(prompt, proposed, proposed);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        // A null string means cancelled, an empty one that a blank name was accepted. Callers test
        // isNull, so the blank name goes on to FormNameError instead of passing for a cancel.
        const QString typed = dialog.GetNewName();
        return typed.isNull() ? QStringLiteral("") : typed;
    };
    chooseFolder = [this](const QString &title, const QString &start) {
        if (!m_interactive)
            return QString();
        // Over the wizard when the wizard asks, else over the main window.
        QWidget *owner = QApplication::activeModalWidget();
        return QFileDialog::getExistingDirectory(owner ? owner : window(), title, start,
                                                 QFileDialog::ShowDirsOnly
                                                     | QFileDialog::DontUseNativeDialog);
    };
    chooseFormFile = [this](const QString &start) {
        if (!m_interactive)
            return QString();
        return QFileDialog::getOpenFileName(window(), QStringLiteral("開く"), start,
                                            QStringLiteral("(*.qvf)"), nullptr,
                                            QFileDialog::DontUseNativeDialog);
    };
    openFolder = [](const QString &folder) { return platform::openWithDefaultHandler(folder); };
    // This asks for the keys held at this moment. keyboardModifiers would give the state as of the
    // last event received, which may not have caught a key held since before the start.
    ctrlHeld = [] {
        return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
    };
}

CSubPane::~CSubPane() = default;

QSize CSubPane::sizeHint() const
{
    return QSize(m_settings.paneWidth, 420);
}

// Creates the controls as plain children without a layout; resizeEvent places most of them, while
// the toggles and layout pictures get fixed places here. Later code indexes m_buttons and
// m_toggles without a check, so each id it uses must have been entered by the end of this method.
void CSubPane::buildControls()
{
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("ctl%1").arg(kTree));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setColumnCount(1);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        OnSelChanged(current);
        // The work folder and its form are the pane's settings.
        if (m_app)
            m_app->SettingsChanged();
    });
    // Clicking the item already chosen chooses it again (the root reselects
    // the current form).
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // With no current form the click is dropped here, since OnSelChanged would send the close
        // event again.
        if (item == m_root && !m_currentName.isEmpty())
            OnSelChanged(item);
    });
    m_pathBox = new QLineEdit(this);
    m_pathBox->setObjectName(QStringLiteral("ctl%1").arg(kPathBox));
    m_pathBox->setReadOnly(true);

    m_folderIcon = ui::StyleImageIcon(QStyle::SP_DirOpenIcon, this);
    m_formIcon = ui::StyleImageIcon(QStyle::SP_FileIcon, this);
    // The loop below reads this map with at(), which throws for an unknown id: a row added to
    // kButtons needs its icon here too.
    const std::map<int, QIcon> icons{
        {kChangeFolder, m_folderIcon},
        {kExplorer, ui::StyleImageIcon(QStyle::SP_DirLinkIcon, this)},
        {kDelete, ui::StyleImageIcon(QStyle::SP_TrashIcon, this)},
        {kCopy, ui::StyleImageIcon(QStyle::SP_FileDialogNewFolder, this)},
        {kRename, ui::StyleImageIcon(QStyle::SP_FileDialogDetailedView, this)},
    };
    for (const ButtonRow &row : kButtons) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("ctl%1").arg(row.id));
        b->setAutoRaise(true);  // the flat look
        b->setToolButtonStyle(row.id == kChangeFolder || row.id == kExplorer
                                  ? Qt::ToolButtonIconOnly
                                  : Qt::ToolButtonTextBesideIcon);
        b->setIcon(icons.at(row.id));
        b->setText(QString::fromUtf16(row.caption));
        b->setToolTip(QString::fromUtf16(row.tip));
        m_buttons[row.id] = b;
    }
    connect(m_buttons[kChangeFolder], &QAbstractButton::clicked, this, &CSubPane::OnChangeHomeFolder);
    connect(m_buttons[kExplorer], &QAbstractButton::clicked, this, &CSubPane::OnOpenExplorer);
    connect(m_buttons[kDelete], &QAbstractButton::clicked, this, &CSubPane::OnDeleteForm);
    connect(m_buttons[kCopy], &QAbstractButton::clicked, this, &CSubPane::OnCopyForm);
    connect(m_buttons[kRename], &QAbstractButton::clicked, this, &CSubPane::OnRenameForm);

    m_dataPicture = new QLabel(QStringLiteral("表示データ"), this);
    m_dataPicture->setObjectName(QStringLiteral("ctl%1").arg(kDataPicture));
    m_dataPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_dataPicture->setFrameShape(QFrame::StyledPanel);
    for (const ButtonRow &row : kDataButtons) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("ctl%1").arg(row.id));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setText(QString::fromUtf16(row.caption));
        b->setToolTip(QString::fromUtf16(row.tip));
        m_buttons[row.id] = b;
    }
    connect(m_buttons[kDataDef], &QAbstractButton::clicked, this, &CSubPane::OnDataDef);
    connect(m_buttons[kDataDefCsv], &QAbstractButton::clicked, this, &CSubPane::OnDataDefCsv);
    connect(m_buttons[kDataCsv], &QAbstractButton::clicked, this, &CSubPane::OnDataCsv);
    connect(m_buttons[kDataProp], &QAbstractButton::clicked, this, &CSubPane::OnDataProp);

    int part = 1;
    for (const ToggleRow &row : kToggles) {
        auto *t = new CRegionButton(this);
        t->setObjectName(QStringLiteral("ctl%1").arg(row.id));
        t->SetShape(row.shape, row.rect);
        t->setLabel(QString::number(part));
        if (row.tip)
            t->setToolTip(QString::fromUtf16(row.tip));
        m_toggles[part - 1] = t;
        m_buttons[row.id] = t;
        // The lambda takes part by value, because the counter moves on to the next toggle.
        connect(t, &QAbstractButton::clicked, this, [this, part] { OnTab(part); });
        ++part;
    }
    m_toggles[3]->hide();
    m_toggles[0]->setChecked(true);

    for (std::size_t i = 0; i < kLayoutPictures.size(); ++i) {
        auto *label = new QLabel(QString::fromUtf16(kPictureTexts[i]), this);
        label->setObjectName(QStringLiteral("ctl%1").arg(kLayoutPictures[i]));
        // The labels all lie in the same place; showLayoutPicture sees to it that no two are
        // visible together.
        label->setGeometry(128, 5, 60, 18);
        label->hide();
        m_pictures[kLayoutPictures[i]] = label;
    }
    setMinimumWidth(m_settings.paneWidth);
}

QAbstractButton *CSubPane::button(int id) const
{
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

QLabel *CSubPane::layoutPicture(int id) const
{
    const auto found = m_pictures.find(id);
    return found == m_pictures.end() ? nullptr : found->second;
}

void CSubPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The pane's width is kept for the next start (the start's own layout
    // gives it the width kept).
    if (m_app && isVisible() && event->oldSize().width() != width()
        && width() != m_settings.paneWidth)
        m_app->SettingsChanged();
    const int cx = width();
    const int cy = height();
    // Above 400 pixels the tree takes the spare height and the rows below it hang from the bottom
    // edge. At 420 the tree starts at 165, is 105 high and ends at 270, five pixels above the
    // rename button at 275. At 400 or less fixed places apply, the data buttons ending at 399, so
    // a pane lower than that cuts them off.
    const bool tall = cy > 400;
    m_buttons[kExplorer]->setGeometry(cx - 25, 145, 21, 21);
    m_buttons[kChangeFolder]->setGeometry(5, 120, 125, 25);
    m_pathBox->setGeometry(5, 145, cx - 33, 20);
    m_tree->setGeometry(5, 165, cx - 10, tall ? cy - 315 : 85);
    m_buttons[kRename]->setGeometry(10, tall ? cy - 145 : 255, 80, 28);
    m_buttons[kCopy]->setGeometry(31, tall ? cy - 115 : 285, 80, 28);
    m_buttons[kDelete]->setGeometry(52, tall ? cy - 85 : 315, 80, 28);
    m_dataPicture->setGeometry(10, tall ? cy - 52 : 348, 135, 50);
    const int xs[] = {12, 45, 78, 111};
    const int ids[] = {kDataDef, kDataDefCsv, kDataCsv, kDataProp};
    for (int i = 0; i < 4; ++i) {
        m_buttons[ids[i]]->setGeometry(xs[i], tall ? cy - 29 : 371, 33, 28);
        // The data buttons lie over the lower part of the m_dataPicture frame and have to be above
        // it to be seen and clicked.
        m_buttons[ids[i]]->raise();
    }
    update();
}

// ---------------------------------------------------------------- events

void CSubPane::NotifyFrame(int reach, int code)
{
    if (sendEvent)
        sendEvent(reach, code);
}

void CSubPane::say(const QString &text, bool warning)
{
    if (message)
        message(text, warning);
}

QString CSubPane::rootText() const
{
    return m_root ? m_root->text(0) : QString();
}

QStringList CSubPane::formNames() const
{
    QStringList names;
    if (m_root) {
        for (int i = 0; i < m_root->childCount(); ++i)
            names << m_root->child(i)->text(0);
    }
    return names;
}

QString CSubPane::selectedText() const
{
    QTreeWidgetItem *item = m_tree->currentItem();
    return item ? item->text(0) : QString();
}

// Reads the forms of a folder into names, which must not be null, and returns their count. On
// failure it tells the user, empties m_workFolder and the path box and returns -1 with names
// untouched; the tree keeps its old items, so callers stop there. A listing cut at the limit only
// warns, and the names that were read are used.
int CSubPane::ListFormFiles(const QString &folder, QStringList *names)
{
    const FormListing listing = FormFolder(folder).List();
    if (!listing.ok) {
        say(QStringLiteral("指定されたディレクトリに移動できません。[%1]").arg(folder));
        m_workFolder.clear();
        m_pathBox->clear();
        return -1;
    }
    if (listing.truncated)
        say(QStringLiteral("同一フォルダーに表示可能なファイル数を超えました。\nすべてのファイルが表示されていません。\n"
                           "指定ファイル数(%1)以下にしてください。")
                .arg(kMaxListedForms),
            true);
    *names = listing.names;
    return int(names->size());
}

// Rebuilds the tree from nothing, so item pointers held from before are dead afterwards. If
// m_currentName is set and listed, its item is chosen at the end: with open true that runs
// OnSelChanged and opens the form, with open false the item is only marked. A caller that wants no
// form opened clears m_currentName first.
void CSubPane::FillTree(const QString &folder, const QStringList &names, bool open)
{
    // Clearing and filling can move the tree's current item, and each such move would reach
    // OnSelChanged.
    m_filling = true;
    m_tree->clear();
    m_root = new QTreeWidgetItem(m_tree, QStringList{folder});
    m_root->setIcon(0, m_folderIcon);
    m_root->setData(0, Qt::UserRole, 0);
    // Sorted once and added together, in the order inserting one by one
    // gives (a name after those that compare equal to it).
    QStringList sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QList<QTreeWidgetItem *> children;
    children.reserve(sorted.size());
    for (const QString &name : sorted)
        children.append(newFormItem(name));
    m_root->addChildren(children);
    m_root->setExpanded(true);
    m_filling = false;
    if (m_root->childCount() > 0)
        m_tree->scrollToItem(m_root->child(0));
    if (!m_currentName.isEmpty()) {
        if (QTreeWidgetItem *item = FindItemByName(m_currentName)) {
            m_filling = !open;
            select(item);
            m_filling = false;
        }
    }
}

QTreeWidgetItem *CSubPane::newFormItem(const QString &name) const
{
    auto *item = new QTreeWidgetItem(QStringList{name});
    item->setIcon(0, m_formIcon);
    return item;
}

// Finds the place by halving, which needs m_root set and its children in order. For "b" among "a",
// "B", "c" the middle "B" compares equal, so low becomes 2; then "c" comes after and high becomes
// 2. The new item goes in at 2, behind "B".
QTreeWidgetItem *CSubPane::insertChild(const QString &name)
{
    QTreeWidgetItem *item = newFormItem(name);
    // The children are sorted: the first whose name comes after this one.
    int low = 0, high = m_root->childCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (m_root->child(middle)->text(0).compare(name, Qt::CaseInsensitive) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    m_root->insertChild(low, item);
    return item;
}

// Restores the order after an item's text was changed in place, without which insertChild would
// search an unsorted list. Taking the children out costs the tree its current item, so that is set
// again at the end, muted like the rest. On return m_filling is false, whatever it was before.
void CSubPane::sortChildren()
{
    if (!m_root)
        return;
    m_filling = true;
    QTreeWidgetItem *current = m_tree->currentItem();
    QList<QTreeWidgetItem *> children = m_root->takeChildren();
    std::stable_sort(children.begin(), children.end(), [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
    });
    m_root->addChildren(children);
    if (current)
        m_tree->setCurrentItem(current);
    m_filling = false;
}

// Case is ignored, so "invoice" finds "INVOICE"; of names that differ only in case the upper item
// is returned. Null when there is no root yet.
QTreeWidgetItem *CSubPane::FindItemByName(const QString &name) const
{
    if (!m_root)
        return nullptr;
    for (int i = 0; i < m_root->childCount(); ++i) {
        if (m_root->child(i)->text(0).compare(name, Qt::CaseInsensitive) == 0)
            return m_root->child(i);
    }
    return nullptr;
}

// Runs OnSelChanged for an item whether or not it is current: setCurrentItem emits nothing when
// the item stays the same, so in that case the handler is called directly.
void CSubPane::select(QTreeWidgetItem *item)
{
    if (m_tree->currentItem() == item)
        OnSelChanged(item);
    else
        m_tree->setCurrentItem(item);
}

// With the flag set, a data path given at the start outlives the opening of the start form, which
// comes here through OnSelChanged. The work data path is emptied in both cases.
void CSubPane::clearAppDataPaths(bool keepDataPathWhileStarting)
{
    if (!m_app)
        return;
    if (!(keepDataPathWhileStarting && m_app->starting()))
        m_app->SetDataPath(QString());
    m_app->SetWorkDataPath(QString());
}

// The one place where choosing an item turns into opening a form. No item just empties
// m_currentName, and the root leads back to the current form or closes. For a form the order
// counts: the open one is let go first, then name, path and data paths are set, and only then does
// the open event go out, so whoever handles it finds the new state.
void CSubPane::OnSelChanged(QTreeWidgetItem *item)
{
    if (m_filling)
        return;
    m_tree->setFocus(Qt::OtherFocusReason);
    if (!item) {
        m_currentName.clear();
        return;
    }
    if (item == m_root) {
        m_root->setExpanded(true);
        // Without a current form the root stands for the bare folder. With one, setCurrentItem
        // below enters this handler a second time, now with the form's item.
        if (m_currentName.isEmpty()) {
            NotifyFrame(kReachAll, kEventClose);
            return;
        }
        if (QTreeWidgetItem *current = FindItemByName(m_currentName))
            m_tree->setCurrentItem(current);
        return;
    }
    const QString previous = m_doc.formPath();
    // The file as it is spelt on disk ("B.QVF" stays so).
    const FormFolder folder(rootText());
    const QString found = folder.findForm(item->text(0));
    // When findForm comes back empty, the path is put together from the item's text.
    const QString chosen = found.isEmpty() ? folder.formPath(item->text(0)) : found;
    // The open form is saved or given up before the document names another.
    if (!letFormGo()) {
        showDocumentForm();
        // A click's own selection comes after this handler: the document's
        // form is chosen again once the click is done.
        QTimer::singleShot(0, this, &CSubPane::showDocumentForm);
        return;
    }
    m_currentName = item->text(0);
    m_doc.setFormPath(chosen);
    clearAppDataPaths(true);
    NotifyFrame(kReachAll, kEventOpen);
    if (!previous.isEmpty())
        AddPreviousForm(previous);
}

// False only when a releaseForm hook is set and refuses. Callers must then leave document and
// folder as they are.
bool CSubPane::letFormGo()
{
    return !releaseForm || releaseForm();
}

// Puts the selection and m_currentName back to the form the document has open, without opening it
// again. If that form lies in another folder or has no item, the root is chosen and the name is
// empty.
void CSubPane::showDocumentForm()
{
    const QFileInfo form(m_doc.formPath());
    QTreeWidgetItem *item = nullptr;
    if (!m_doc.formPath().isEmpty()
        && QDir::cleanPath(form.absolutePath()) == QDir::cleanPath(rootText()))
        item = FindItemByName(FormNameOfFile(form.fileName()));
    m_currentName = item ? item->text(0) : QString();
    m_filling = true;
    m_tree->setCurrentItem(item ? item : m_root);
    m_filling = false;
}

// Gives the form just left an item if it lies in the shown folder and has none yet, as with a file
// saved after the last listing.
void CSubPane::AddPreviousForm(const QString &previousPath)
{
    const QFileInfo info(previousPath);
    if (!m_root || QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(rootText()))
        return;
    const QString name = FormNameOfFile(info.fileName());
    // The test on disk keeps a form that has just been deleted from coming back into the tree.
    if (!FindItemByName(name) && info.exists()) {
        m_filling = true;
        insertChild(name);
        m_filling = false;
    }
}

// Unlike showDocumentForm this inserts a missing item, so a form made since the last listing
// appears. Nothing happens when the document's form lies outside the shown folder.
void CSubPane::chooseDocumentForm()
{
    const QFileInfo form(m_doc.formPath());
    if (!m_root || m_doc.formPath().isEmpty()
        || QDir::cleanPath(form.absolutePath()) != QDir::cleanPath(rootText()))
        return;
    m_currentName = FormNameOfFile(form.fileName());
    // The view has the form open already: its item is chosen without a word.
    m_filling = true;
    QTreeWidgetItem *item = FindItemByName(m_currentName);
    m_tree->setCurrentItem(item ? item : insertChild(m_currentName));
    m_filling = false;
}

void CSubPane::addRecentFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    m_doc.AddRecentFolder(folder);
    if (m_frame)
        m_frame->FillRecentFolderMenu();
    if (m_app)
        m_app->SettingsChanged();
}

void CSubPane::OnChangeHomeFolder()
{
    if (m_workFolder.isEmpty())
        say(QStringLiteral("タヴリン用の 「.qvf」 ファイルが存在するディレクトリを指定してください。"));
    const QString old = m_workFolder;
    const QString chosen = askWorkFolder();
    if (chosen.isEmpty()) {
        m_workFolder = m_pathBox->text();
        return;
    }
    // The order of the tests matters: the same folder asks nothing, a refusal to let the form go
    // leaves the tree alone, and only after both does useWorkFolder start changing things.
    if (chosen == old || !letFormGo() || !useWorkFolder(chosen))
        return;
    // The form was saved or given up: closing it asks nothing more.
    NotifyFrame(kReachAll, kEventClose);
    m_doc.setFormPath(QString());
}

// Returns a null string when the user cancels. The path is cleaned because folders are later
// compared as text: "/forms/" comes back as "/forms".
QString CSubPane::askWorkFolder()
{
    const QString start = m_pathBox->text().isEmpty() ? QDir::currentPath() : m_pathBox->text();
    const QString chosen = chooseFolder ? chooseFolder(kRootChoiceTitle, start) : QString();
    return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen);
}

// Switches the pane to a folder without opening a form: m_currentName is emptied before FillTree,
// which would otherwise choose that name in the new folder. False means that the folder could not
// be listed and that m_workFolder is empty now.
bool CSubPane::useWorkFolder(const QString &folder)
{
    m_currentName.clear();
    m_filling = true;
    m_tree->setCurrentItem(nullptr);
    m_filling = false;
    QStringList names;
    if (ListFormFiles(folder, &names) < 0)
        return false;
    m_workFolder = folder;
    FillTree(folder, names);
    // The document still names the old folder here; it goes into the recent list before
    // setCurrentFolder replaces it.
    if (!m_doc.currentFolder().isEmpty())
        addRecentFolder(m_doc.currentFolder());
    m_pathBox->setText(folder);
    m_doc.setCurrentFolder(folder);
    return true;
}

// Returns the work folder for a new form, or a null string when the user cancels or the folder
// cannot be listed. Choosing the present folder again succeeds without a new listing.
QString CSubPane::ChooseWorkFolderForNew()
{
    const QString chosen = askWorkFolder();
    if (chosen.isEmpty())
        return QString();
    // No form is open while the wizard runs: nothing to close here.
    if (chosen != m_workFolder && !useWorkFolder(chosen))
        return QString();
    updateButtons(0);
    return m_workFolder;
}

void CSubPane::OpenRecentFolder(const QString &folder)
{
    QStringList names;
    // The listing comes last because its failure empties m_workFolder; the open form has been let
    // go by then.
    if (folder.isEmpty() || !letFormGo() || ListFormFiles(folder, &names) < 0)
        return;
    m_currentName.clear();
    FillTree(folder, names);
    // This must precede setCurrentFolder below: the folder being left is the one to remember.
    addRecentFolder(m_doc.currentFolder());
    m_workFolder = folder;
    m_pathBox->setText(folder);
    m_doc.setCurrentFolder(folder);
    clearAppDataPaths(false);
    NotifyFrame(kReachAll, kEventOpen);
    NotifyFrame(kReachAll, kEventClose);
    m_doc.setFormPath(QString());
    updateButtons(0);
}

// Opens the form the application was given by path: its folder becomes the work folder and its
// item is then chosen. A form that did not make it into the listing has no item, so the folder is
// shown and nothing opens.
void CSubPane::OpenFormByPath()
{
    if (!m_app || m_app->formPath().isEmpty() || !letFormGo())
        return;
    addRecentFolder(m_workFolder);
    const QFileInfo info(m_app->formPath());
    const QString folder = QDir::cleanPath(info.absolutePath());
    QStringList names;
    if (ListFormFiles(folder, &names) < 0)
        return;
    const QString name = FormNameOfFile(info.fileName());
    // The form is found by its name, so the tree opens it as the user would.
    m_currentName.clear();
    FillTree(folder, names);
    m_doc.setCurrentFolder(folder);
    m_workFolder = folder;
    m_pathBox->setText(folder);
    // Choosing the form's item opens it, and the document names it then.
    if (QTreeWidgetItem *item = FindItemByName(name))
        select(item);
}

// Opens a form file from anywhere, in one of three ways. Without a work folder the file's own
// folder becomes it, and FillTree chooses the form by m_currentName. A file from another folder is
// copied into the work folder, under a name the user gives if its own is taken, and the copy is
// opened. A file already in the work folder just has its item chosen, inserted first if it is
// missing.
void CSubPane::ImportFormFile()
{
    const QString chosen = chooseFormFile ? chooseFormFile(m_workFolder) : QString();
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    const QString folder = QDir::cleanPath(info.absolutePath());
    QString name = FormNameOfFile(info.fileName());
    if (!info.isFile()) {
        say(QStringLiteral("ファイルがありません。[%1]").arg(chosen));
        return;
    }
    if (m_workFolder.isEmpty() || folder.compare(QDir::cleanPath(m_workFolder), Qt::CaseInsensitive) != 0) {
        if (m_workFolder.isEmpty() || !m_root) {
            // No work folder yet: the form's own folder becomes it.
            m_currentName = name;
            QStringList names;
            if (ListFormFiles(folder, &names) < 0)
                return;
            FillTree(folder, names);
            m_workFolder = folder;
            m_pathBox->setText(folder);
            m_doc.setCurrentFolder(folder);
            return;
        }
        const FormFolder work(m_workFolder);
        if (FindItemByName(name) || work.CheckNewName(name) != 0) {
            const QString typed = askName ? askName(QStringLiteral(
                "同一ファイル名が常に存在しています。別のファイル名を指定してください"), name)
                                          : QString();
            if (typed.isNull())
                return;
            const QString error = FormNameError(typed);
            if (!error.isEmpty()) {
                say(error);
                return;
            }
            const QString newName = FormNameOfFile(typed);
            // The user is asked for a name only once: if that one is taken as well, the import
            // ends with nothing copied.
            if (FindItemByName(newName) || work.CheckNewName(newName) != 0) {
                say(QStringLiteral("ファイルがすでに有るので中止します。"));
                return;
            }
            name = newName;
        }
        if (!CopyNoReplace(chosen, work.formPath(name))) {
            say(QStringLiteral("ファイルを処理できません。処理を中止します。[%1]").arg(work.formPath(name)));
            return;
        }
        // This comes before the copy is opened, so the companions the user wants are in the work
        // folder by then.
        tellImportedCopy(FormFolder(folder), FormNameOfFile(info.fileName()), work, name);
        m_currentName = name;
        select(insertChild(name));
        return;
    }
    if (name.compare(m_currentName, Qt::CaseInsensitive) == 0)
        return;
    // If the open form is not let go, showDocumentForm sets this name back.
    m_currentName = name;
    QTreeWidgetItem *item = FindItemByName(name);
    select(item ? item : insertChild(name));
}

void CSubPane::tellImportedCopy(const FormFolder &source, const QString &sourceName,
                                const FormFolder &work, const QString &name)
{
    // Only the form file is copied in: the user is told once that the form
    // opened is a copy in the work folder, and offered the files that go
    // with it (test data, column mapping, object list …), as the pane's
    // copy command copies them.
    const FormCompanions companions = source.FindCompanions(sourceName);
    const bool hasCompanions = !companions.qva.isEmpty() || !companions.rmk.isEmpty()
        || !companions.data.isEmpty() || !companions.inf.isEmpty() || !companions.wrk.isEmpty()
        || !companions.numbered.isEmpty() || !companions.excelTemplate.isEmpty();
    const QString copied =
        QStringLiteral("「%1」を作業フォルダ（%2）にコピーして開きます。")
            .arg(QFileInfo(source.formPath(sourceName)).fileName(), work.folder());
    if (!hasCompanions) {
        say(copied);
        return;
    }
    const QString question =
        copied
        + QStringLiteral("\nテストデータなどの付属ファイルは元のフォルダ（%1）に残っています。"
                         "付属ファイルもコピーしますか？")
              .arg(source.folder());
    // A no leaves the companions behind without a further message. That is also the answer when
    // the pane is not interactive.
    if (!ask || !ask(QStringLiteral("ファイル取込"), question, true))
        return;
    const FolderResult result = source.CopyCompanions(sourceName, work, name, true);
    for (const QString &note : result.notes)
        say(note);
    if (!result.ok)
        say(result.error);
}

// Deletes the chosen form's file and moves on to a neighbour. Until the file is gone, each early
// return leaves the tree and the document as they were.
void CSubPane::OnDeleteForm()
{
    if (!ask || !ask(QString(), QStringLiteral("ファイルを削除しますか？"), false))
        return;
    QTreeWidgetItem *item = m_tree->currentItem();
    if (m_doc.formPath().isEmpty() || !item || item == m_root)
        return;
    const FormFolder folder(m_doc.currentFolder().isEmpty() ? rootText() : m_doc.currentFolder());
    const QString name = item->text(0);
    switch (folder.Delete(name)) {
    case FormFolder::DeleteResult::ReadOnly:
        say(QStringLiteral("読込み専用のため、削除できません。処理を中止します。"));
        return;
    case FormFolder::DeleteResult::TrashFailed:
        say(QStringLiteral("削除できません。処理を中止します。"));
        return;
    case FormFolder::DeleteResult::Deleted: break;
    }
    // Changes to a deleted form have nowhere to go, so the flag is dropped before the close event
    // and the choice of the next form.
    m_doc.SetModifiedFlag(false);
    // The neighbour is looked up while the item still exists. Below the last form there is
    // nothing, so the one above is taken, and above an only form that is the root.
    QTreeWidgetItem *next = m_tree->itemBelow(item);
    if (!next)
        next = m_tree->itemAbove(item);
    m_currentName.clear();
    NotifyFrame(kReachAll, kEventClose);
    // Deleting the current item can make the tree choose another by itself; muted, that opens
    // nothing. select below then runs the handler even if the tree has already moved to the same
    // item.
    m_filling = true;
    delete item;
    m_filling = false;
    if (next)
        select(next);
    updateButtons(0);
}

// Returns a checked name that is still free, without its extension, or a null string after a
// cancel or a refusal the user has been told of. Through CheckNewName a success also changes
// m_currentName, so both callers set the old name again afterwards.
QString CSubPane::askNewName(const QString &prompt, const QString &proposed)
{
    const QString typed = askName ? askName(prompt, proposed) : QString();
    if (typed.isNull())
        return QString();
    const QString error = FormNameError(typed);
    if (!error.isEmpty()) {
        say(error);
        return QString();
    }
    const QString name = FormNameOfFile(typed);
    if (CheckNewName(name) != 0) {
        say(QStringLiteral("ファイルがすでに有るので中止します。"));
        return QString();
    }
    return name;
}

// Copies the chosen form under a new name in the same folder. An unchanged form is copied as a
// file, a changed one goes through CopyModifiedForm so that the changes reach the copy.
// CopyCompanionFiles finishes either way: it copies the companions, adds the item and opens the
// copy.
void CSubPane::OnCopyForm()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item || item == m_root)
        return;
    const QString name = item->text(0);
    m_currentName = name;
    const FormFolder source(rootText());
    const QString newName = askNewName(QStringLiteral("コピー先のファイル名を指定してください"), name);
    // askNewName has put the new name here, but the copy may still fail, so the pane stays on the
    // old one until it is done.
    m_currentName = name;
    if (newName.isEmpty())
        return;
    const QString from = source.formPath(name);
    const QString to = source.formPath(newName);
    if (m_doc.isModified()) {
        if (!CopyModifiedForm(from, to, name))
            return;
    } else {
        const FolderResult copied = source.CopyFormFile(name, source, newName);
        if (!copied.ok) {
            say(copied.error);
            return;
        }
    }
    CopyCompanionFiles(from, to, true, true);
}

// Puts the unsaved changes into the copy. The file is copied as it is on disk, the document is
// pointed at the copy, and the save event is sent; a modified flag still set afterwards shows that
// the save did not happen. On success the document stays on the copy.
bool CSubPane::CopyModifiedForm(const QString &source, const QString &target, const QString &oldName)
{
    const FormFolder folder(QFileInfo(source).absolutePath());
    const FolderResult copied =
        folder.CopyFormFile(oldName, FormFolder(QFileInfo(target).absolutePath()),
                            FormNameOfFile(QFileInfo(target).fileName()));
    if (!copied.ok) {
        say(copied.error);
        return false;
    }
    m_doc.setFormPath(target);
    NotifyFrame(kReachAll, kEventSaveInto);
    if (m_doc.isModified()) {
        // The save into the copy failed or was refused (the view has said
        // why): the open form is the source's still, and no copy is left.
        m_doc.setFormPath(source);
        QFile::remove(target);
        return false;
    }
    // The source still holds its last saved state. On a yes the saved copy is written back over
    // it; if that fails the user is told, but the copy is good and the result stays true.
    if (ask && ask(QStringLiteral("データの更新"),
                   QStringLiteral("[%1]のファイルも現在の状況を保存しますか？").arg(oldName), true)) {
        if (!CopyReplacing(target, source))
            say(QStringLiteral("ファイルを処理できません。処理を中止します。[%1]").arg(source));
    }
    return true;
}

// Copies the files that belong to a form from one name to another. With forCopy false, after a
// save under another name, that is all. With forCopy true it also completes the copy command: it
// brings the tree up to date and opens the new form, or removes the copied form file when the
// companions failed and the document does not name it.
void CSubPane::CopyCompanionFiles(const QString &sourceForm, const QString &targetForm, bool asking,
                                  bool forCopy)
{
    const QFileInfo from(sourceForm);
    const QFileInfo to(targetForm);
    const QString sourceFolder = QDir::cleanPath(from.absolutePath());
    const QString targetFolder = QDir::cleanPath(to.absolutePath());
    const QString name = FormNameOfFile(from.fileName());
    const QString newName = FormNameOfFile(to.fileName());
    const FolderResult result =
        FormFolder(sourceFolder).CopyCompanions(name, FormFolder(targetFolder), newName, asking);
    for (const QString &note : result.notes)
        say(note);
    if (!result.ok) {
        say(result.error);
        // The copy command's form goes with its companions: none of them.
        // A form the changes were saved into stays (the document names it).
        if (forCopy && m_doc.formPath() != targetForm)
            QFile::remove(targetForm);
        return;
    }
    if (!forCopy)
        return;  // saved under another name: the view follows the document
    // A target outside the shown folder moves the whole pane there. m_currentName stays empty
    // until FillTree is done, so the form is opened once, by select, after the document has its
    // new folder.
    if (targetFolder != QDir::cleanPath(rootText())) {
        m_currentName.clear();
        m_filling = true;
        m_tree->setCurrentItem(nullptr);
        m_filling = false;
        QStringList names;
        if (ListFormFiles(targetFolder, &names) < 0)
            return;
        FillTree(targetFolder, names);
        m_workFolder = targetFolder;
        m_pathBox->setText(targetFolder);
        m_doc.setCurrentFolder(targetFolder);
        m_currentName = newName;
        if (QTreeWidgetItem *item = FindItemByName(newName))
            select(item);
        return;
    }
    // The chosen item takes the new name and the old name comes back as a second item, so the
    // selection stays on the copy. Copying "b" to "z" renames the item to "z", sorts it to the end
    // and inserts "b" anew. An item that already bears the new name is removed first, or it would
    // be listed twice.
    m_filling = true;
    if (QTreeWidgetItem *taken = FindItemByName(newName))
        delete taken;
    QTreeWidgetItem *selected = m_tree->currentItem();
    if (selected && selected != m_root)
        selected->setText(0, newName);
    m_currentName = newName;
    m_filling = false;
    // insertChild needs sorted children, and the item renamed above may be out of place.
    // sortChildren leaves m_filling false, hence it is set once more below.
    sortChildren();
    m_filling = true;
    insertChild(name);
    m_filling = false;
    clearAppDataPaths(false);
    // The copy opens in the place of the form (saved into it already when
    // it was changed).
    m_doc.setFormPath(targetForm);
    NotifyFrame(kReachAll, kEventOpen);
}

// Renames the files first, and touches the tree and the document only once that has worked. The
// notes of the folder operation are shown before its error, if there is one.
void CSubPane::OnRenameForm()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item || item == m_root)
        return;
    const QString oldName = item->text(0);
    m_currentName = oldName;
    const QString newName = askNewName(QStringLiteral("変更後のファイル名を指定してください"), oldName);
    m_currentName = oldName;
    if (newName.isEmpty())
        return;
    const FormFolder folder(m_doc.currentFolder().isEmpty() ? rootText() : m_doc.currentFolder());
    const FolderResult result = folder.Rename(oldName, newName);
    for (const QString &note : result.notes)
        say(note);
    if (!result.ok) {
        // Nothing moved: the tree and the document stay on the old name.
        say(result.error);
        return;
    }
    item->setText(0, newName);
    QString root = rootText();
    // A root such as "/" or "C:/" ends in a slash already; a second one would make the path differ
    // as text.
    if (!root.endsWith(u'/'))
        root += u'/';
    // The file moved: the open form is the file of the new name now.
    if (!m_doc.formPath().isEmpty())
        m_doc.setFormPath(root + newName + QStringLiteral(".qvf"));
    m_currentName = newName;
    // The pane updates its own item and name here, so the event goes out with the reach that
    // leaves it aside. The code tells whether the renamed form has unsaved changes.
    NotifyFrame(kReachNotPane, m_doc.isModified() ? kEventRenamedModified : kEventRenamed);
    sortChildren();
}

// Returns 0 when the name is free and another value when it is not, 1 if there is no work folder.
// A free name becomes m_currentName at once, although no file bears it yet; callers must set that
// back if it is too early.
int CSubPane::CheckNewName(const QString &name)
{
    if (m_workFolder.isEmpty())
        return 1;
    const int check = FormFolder(m_workFolder).CheckNewName(name);
    if (check == 0)
        m_currentName = FormNameOfFile(name);
    return check;
}

void CSubPane::OnFileNew()
{
    NotifyFrame(kReachAll, 100);
    if (newForm)
        newForm();
}

QMenu *CSubPane::contextMenu()
{
    auto *menu = new QMenu(this);
    // The text after the tab is only displayed beside the entry; it gives the action no shortcut.
    QAction *create = menu->addAction(QStringLiteral("新規作成(&N)\tCtrl+N"));
    create->setObjectName(QStringLiteral("command57600"));
    connect(create, &QAction::triggered, this, &CSubPane::OnFileNew);
    return menu;
}

void CSubPane::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = contextMenu();
    // popup returns at once, so the menu has to outlive this method; it deletes itself when
    // closed. A menu taken from contextMenu without this attribute lives as long as the pane.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void CSubPane::OnOpenExplorer()
{
    const QString folder = m_doc.currentFolder();
    // Without a work folder there is nothing to show: the user chooses one.
    if (folder.isEmpty()) {
        OnChangeHomeFolder();
        return;
    }
    if (!openFolder || !openFolder(folder))
        say(QStringLiteral("フォルダーを開けません。[%1]").arg(folder), true);
}

// ---------------------------------------------------------------- display data

void CSubPane::SetDisplayData(int choice)
{
    // The choice is added to an event code below, so a value out of range would send an unrelated
    // event.
    if (choice < 0 || choice > 5)
        return;
    if (!m_currentName.isEmpty() && !m_doc.currentFolder().isEmpty())
        FormFolder(m_doc.currentFolder()).WriteDisplayChoice(m_currentName, choice);
    // Choice 3 sends 53 + 3 = 56. The choice has been written for the form by then, provided that
    // a form and a folder are known.
    NotifyFrame(kReachAll, kEventDisplayData + choice);
    if ((choice == 1 || choice == 2) && reapplyDataMode)
        reapplyDataMode();
}

// Marks one of the four data buttons, or none for -1. The buttons are checkable and flip by
// themselves when clicked, so all four are set each time; that way a second click leaves the
// button marked. The number is kept for OnDataProp, which needs it after a cancel.
void CSubPane::markDataButton(int button)
{
    m_dataButton = button;
    const int ids[] = {kDataDef, kDataDefCsv, kDataCsv, kDataProp};
    for (int i = 0; i < 4; ++i)
        m_buttons[ids[i]]->setChecked(i == button);
}

void CSubPane::OnDataDef()
{
    markDataButton(0);
    m_doc.displayDataChoice = 0;
    SetDisplayData(0);
}

void CSubPane::OnDataDefCsv()
{
    markDataButton(1);
    // In database mode the same button stands for choice 3 instead of 1, and the next one for 4
    // instead of 2. updateButtons takes the 2 off again to find the button.
    m_doc.displayDataChoice = m_databaseMode ? 3 : 1;
    SetDisplayData(m_doc.displayDataChoice);
}

void CSubPane::OnDataCsv()
{
    markDataButton(2);
    m_doc.displayDataChoice = m_databaseMode ? 4 : 2;
    SetDisplayData(m_doc.displayDataChoice);
}

// The chooseCaptionProperty hook, if set, answers in place of the dialog. The dialog writes the
// value only when accepted, so a cancel leaves what the caller passed in.
bool CSubPane::runCaptionChooser(int *property)
{
    if (chooseCaptionProperty)
        return chooseCaptionProperty(property);
    if (!m_interactive)
        return false;
    CDispPropatyData dialog(this);
    dialog.SetValue(*property);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *property = dialog.Value();
    return true;
}

void CSubPane::OnDataProp()
{
    int property = m_doc.propertyDisplay;
    if (!runCaptionChooser(&property)) {
        // Cancelled: the button the choice had stays marked.
        markDataButton(m_dataButton);
        return;
    }
    m_doc.propertyDisplay = property;
    markDataButton(3);
    m_doc.displayDataChoice = 5;
    SetDisplayData(5);
}

// ---------------------------------------------------------------- page parts

void CSubPane::SelectPagePart(int part, int previous)
{
    // The old toggle is released before the new one is pressed, so a part equal to the previous
    // one ends up pressed. m_pagePart is not changed here; callers set it afterwards.
    if (previous >= 1 && previous <= 4)
        m_toggles[previous - 1]->setChecked(false);
    if (part >= 1 && part <= 4)
        m_toggles[part - 1]->setChecked(true);
    // Part 2 sends 12. Choosing the part already shown sends nothing.
    if (part != previous && part >= 1 && part <= 4)
        NotifyFrame(kReachNotPane, 10 + part);
    update();
}

// The part must be 1 to 4, because it indexes m_toggles without a check.
void CSubPane::OnTab(int part)
{
    SelectPagePart(part, m_pagePart);
    m_pagePart = part;
    // A toggle stays pressed when clicked again.
    m_toggles[part - 1]->setChecked(true);
}

void CSubPane::releaseAll()
{
    for (CRegionButton *t : m_toggles)
        t->setChecked(false);
}

// The fourth toggle lies in the rectangle of the third, so it is raised when shown; otherwise the
// third could cover it.
void CSubPane::setToggles(bool one, bool two, bool three, bool showFour)
{
    m_toggles[0]->setEnabled(one);
    m_toggles[1]->setEnabled(two);
    m_toggles[2]->setEnabled(three);
    m_toggles[3]->setVisible(showFour);
    m_toggles[3]->setEnabled(showFour);
    if (showFour)
        m_toggles[3]->raise();
}

// Shows the one label with this id and hides the others. The callers pass 0 to hide them all.
void CSubPane::showLayoutPicture(int id)
{
    for (auto &[pictureId, label] : m_pictures)
        label->setVisible(pictureId == id);
}

void CSubPane::setFileButtonsEnabled(bool on)
{
    for (int id : {kDelete, kCopy, kRename, kDataDef, kDataDefCsv, kDataCsv, kDataProp})
        m_buttons[id]->setEnabled(on);
}

// Brings the file and data buttons into line with the current form. Without one they are disabled
// and nothing is marked. Choices 0 to 2 mark the button of the same number, 3 and 4 mark 1 and 2,
// and 5 marks 3; any other value marks none. Code 33 only returns to page part one.
void CSubPane::updateButtons(int code)
{
    if (m_currentName.isEmpty()) {
        setFileButtonsEnabled(false);
        showLayoutPicture(0);
        markDataButton(-1);
        return;
    }
    if (code == 33) {
        OnTab(1);
        return;
    }
    setFileButtonsEnabled(true);
    const int choice = m_doc.displayDataChoice;
    int marked = -1;
    if (choice >= 0 && choice <= 2)
        marked = choice;
    else if (choice == 3 || choice == 4)
        marked = choice - 2;
    else if (choice == 5)
        marked = 3;
    markDataButton(marked);
}

// Takes the numbered events meant for the pane and ignores them until OnInitDialog has set
// m_initialised. A case that breaks goes on to updateButtons at the end, so the buttons follow the
// new state; one that returns leaves them alone.
void CSubPane::OnViewEvent(int code)
{
    if (!m_initialised)
        return;
    switch (code) {
    case 15:
        // m_pagePart is still the old part here, so the page event goes out only when the last
        // form was left on a part other than one.
        SelectPagePart(1, m_pagePart);
        m_pagePart = 1;
        releaseAll();
        m_toggles[0]->setChecked(true);
        break;
    case 16:
        // Choosing the root from here may send 16 once more; that one stops.
        if (m_closing)
            break;
        // The count is up only while this case runs, so a nested 16 is dropped and a later one is
        // handled again.
        ++m_closing;
        m_currentName.clear();
        if (m_root) {
            // The form is closed already: choosing the root says nothing more.
            m_filling = true;
            m_tree->setCurrentItem(m_root);
            m_filling = false;
        }
        releaseAll();
        setToggles(false, false, false, false);
        showLayoutPicture(0);
        --m_closing;
        break;
    case 17: {
        QStringList names;
        const QString folder = m_doc.currentFolder();
        if (folder.isEmpty() || ListFormFiles(folder, &names) < 0)
            return;
        // The open form stays open: its item is chosen without a word.
        FillTree(folder, names, false);
        break;
    }
    case 19:
        // Asked after the paint that sent it, not inside it.
        if (m_workFolder.isEmpty() && m_interactive)
            QTimer::singleShot(0, this, [this] {
                // Tested again when the timer fires: several paints may each have queued the
                // question, and the first answer settles it.
                if (m_workFolder.isEmpty())
                    OnChangeHomeFolder();
            });
        return;
    case 20: ImportFormFile(); break;
    case 21:
        // A new form was made: it is the document's, and the pane's too.
        chooseDocumentForm();
        m_pagePart = 1;
        releaseAll();
        m_toggles[0]->setChecked(true);
        SetDisplayData(m_doc.displayDataChoice);
        break;
    case 23:
    case 29:
        setToggles(true, true, true, false);
        showLayoutPicture(code == 23 ? 145 : 149);
        break;
    case 24: setToggles(true, false, false, false); showLayoutPicture(147); break;
    case 25:
        // The fourth toggle is offered only in this state. Without it part four may have been the
        // one in use, so the pane goes back to part one as that toggle disappears.
        if (m_doc.reportFooter == 1) {
            setToggles(true, false, false, true);
        } else {
            setToggles(true, false, false, false);
            OnTab(1);
        }
        showLayoutPicture(146);
        break;
    case 26: setToggles(true, false, false, false); showLayoutPicture(145); break;
    case 28: setToggles(true, false, false, false); showLayoutPicture(1272); break;
    case 30: setToggles(true, false, false, false); showLayoutPicture(1063); break;
    case 31: setToggles(true, false, false, false); showLayoutPicture(0); break;
    case 40:
    case 41:
    case 42:
    case 43:
    // Codes 40 to 44 stand for choices 1 to 5, so 42 sets 3. SetDisplayData is not called, so
    // nothing is written for the form and no event is sent; updateButtons marks the button
    // afterwards.
    case 44: m_doc.displayDataChoice = code - 39; break;
    case 45: m_doc.displayDataChoice = 0; break;
    case 48: OpenFormByPath(); break;
    case 49: m_databaseMode = false; break;
    case 50: m_databaseMode = true; break;
    case 59: {
        // Saved under another name: the companions of the form it was go
        // with the new file, which the document names already. Another
        // form's own companions stay where the user replaced that form.
        const QString before = m_doc.previousFormPath();
        const QString now = m_doc.formPath();
        if (before.isEmpty() || now.isEmpty() || before == now)
            break;
        if (m_doc.replacedAnotherForm()) {
            // Neither form's files are mixed into the other's set.
            say(QStringLiteral("%1 のテストデータなどの関連ファイルはそのまま残しました。"
                               "保存前のフォームの関連ファイルはコピーしていません。")
                    .arg(QFileInfo(now).fileName()));
        } else {
            CopyCompanionFiles(before, now, false, false);
        }
        // The pane shows the folder of the form as saved, and the form chosen.
        const QString folder = QDir::cleanPath(QFileInfo(now).absolutePath());
        // useWorkFolder is called only for a different folder; if it cannot be listed, there is no
        // tree to choose the form in.
        if (folder != QDir::cleanPath(rootText()) && !useWorkFolder(folder))
            break;
        // The name is set before event 17 lists the folder again, so FillTree marks the form's
        // item muted. chooseDocumentForm then adds an item if the listing had none for it.
        m_currentName = FormNameOfFile(QFileInfo(now).fileName());
        OnViewEvent(17);
        chooseDocumentForm();
        break;
    }
    default: break;
    }
    updateButtons(code);
}

// ---------------------------------------------------------------- start and end

void CSubPane::RefreshList()
{
    // The document's folder wins over the pane's own. If it is empty, the tree stays as it is.
    m_workFolder = m_doc.currentFolder();
    if (m_workFolder.isEmpty())
        return;
    QStringList names;
    if (ListFormFiles(m_workFolder, &names) < 0)
        return;
    FillTree(m_workFolder, names);
}

// Chooses what the pane starts with, the first match counting: with Ctrl held the last folder and
// form are forgotten, then comes a form given to the application, then data given without a form,
// which asks for a folder, and otherwise the last folder and form. The branches that open or list
// something set m_initialised beforehand, because OnViewEvent ignores the events they cause until
// then.
void CSubPane::OnInitDialog()
{
    if (ctrlHeld && ctrlHeld()) {
        m_workFolder.clear();
        m_currentName.clear();
        m_pathBox->clear();
    } else if (m_app && !m_app->formPath().isEmpty()) {
        m_initialised = true;
        OpenFormByPath();
    } else if (m_app && !m_app->dataPath().isEmpty()) {
        m_currentName.clear();
        m_initialised = true;
        OnChangeHomeFolder();
        m_doc.setCurrentFolder(m_workFolder);
        RefreshList();
        NotifyFrame(kReachAll, kEventLoadStartData);
    } else {
        // A last form that is no longer in the folder is forgotten, so the pane starts on the
        // folder without a current form.
        if (m_workFolder.isEmpty() || !FormFolder(m_workFolder).findForm(m_currentName).size())
            m_currentName.clear();
        m_doc.setCurrentFolder(m_workFolder);
        m_initialised = true;
        RefreshList();
    }
    m_initialised = true;
    if (m_currentName.isEmpty()) {
        releaseAll();
        setToggles(false, false, false, false);
        NotifyFrame(kReachAll, kEventClose);
    }
    updateButtons(0);
}

// Writes the shown folder, the chosen form and the width into the settings. With the root or
// nothing chosen the form is stored as empty, so the next start opens none. The width is left
// alone while the pane is hidden or the frame is in full screen, when it need not be the one the
// user set.
void CSubPane::SaveState()
{
    m_settings.lastFolder = rootText();
    QTreeWidgetItem *item = m_tree->currentItem();
    m_settings.lastFile = !item || item == m_root ? QString() : item->text(0);
    if ((!m_frame || !m_frame->fullScreen()) && isVisible())
        m_settings.paneWidth = width();
}

} // namespace designer
