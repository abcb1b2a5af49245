/*
 * Lets property pages show colours, offer preset formats, check tags and talk to the user through
 * one set of helpers. Two function-local statics hold optional replacements for the modal windows:
 * one for running the format picker, one pair for messages and questions. Pick, ShowPageMessage
 * and AskPage look there first and open the real window only when nothing is set. CheckPageTag
 * reports its refusal through ShowPageMessage, so it follows the same switch.
 */
#include "designer/props/textwidgets.h"

#include "designer/props/formatlists.h"
#include "engine/run/sheetrequests.h"
#include "engine/run/showctrl.h"
#include "platform/dc/painterdc.h"

#include <algorithm>

#include <QButtonGroup>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QMessageBox>
#include <QPainter>
#include <QVBoxLayout>

namespace {

CUsingDlg::RunHook &usingHook()
{
    static CUsingDlg::RunHook hook;
    return hook;
}

// Each of the two can be set without the other; an empty function means the real message box is
// used.
struct PageDialogHooks {
    std::function<void(const QString &)> message;
    std::function<bool(const QString &)> ask;
};

PageDialogHooks &dialogHooks()
{
    static PageDialogHooks hooks;
    return hooks;
}

} // namespace

ColourSwatchButton::ColourSwatchButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setMinimumWidth(110);
}

void ColourSwatchButton::SetColour(COLORREF colour)
{
    m_colour = colour;
    update();
}

// The base class draws the button first and the swatch goes over it, a square with 5 pixels free
// above, below and to the right. At 110 by 30 pixels the side is 20 and the square starts at x 85,
// y 5.
void ColourSwatchButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (m_colour == kColorNotSet)
        return;
    QPainter painter(this);
    const int side = height() - 10;
    painter.fillRect(QRect(width() - side - 5, 5, side, side), platform::ToQColor(m_colour));
}

std::optional<COLORREF> PickPageColour(QWidget *parent, COLORREF current)
{
    // The dialog needs a real colour to start from, so an unset one opens on white; cancelling
    // gives an invalid QColor, which becomes no value.
    const QColor initial = current == kColorNotSet ? QColor(Qt::white) : platform::ToQColor(current);
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return platform::FromQColor(chosen);
}

void CheckRadioOrNone(QButtonGroup *group, int id)
{
    if (QAbstractButton *button = group->button(id)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

CUsingDlg::CUsingDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("書式"));
    auto *layout = new QVBoxLayout(this);
    // One column of full rows under the heading "　書式".
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({QStringLiteral("　書式")});
    m_list->setRootIsDecorated(false);
    // The column keeps the width given it below rather than filling the list.
    m_list->header()->setStretchLastSection(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAllColumnsShowFocus(true);
    layout->addWidget(m_list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The chosen format follows the selection; with none it stays as it was.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            m_chosen = item->text(0);
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        m_chosen = item->text(0);
        accept();
    });
}

void CUsingDlg::SetFormatKind(int kind)
{
    m_list->clear();
    for (const QString &text : FormatPickerTexts(kind))
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
    // The selection handler ignores a null item, so dropping the current row does not empty
    // m_chosen; it is cleared by hand, or a format of the former kind could remain.
    m_list->setCurrentItem(nullptr);
    m_chosen.clear();
}

void CUsingDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The column is 30 pixels narrower than the list.
    m_list->setColumnWidth(0, std::max(0, m_list->width() - 30));
}

void CUsingDlg::SetRunHookForTests(RunHook hook)
{
    usingHook() = std::move(hook);
}

std::optional<QString> CUsingDlg::Pick(QWidget *parent, int kind)
{
    CUsingDlg dialog(parent);
    dialog.SetFormatKind(kind);
    // The hook gets the filled dialog and its result is judged like that of exec, so anything but
    // Accepted counts as a cancel.
    const int result = usingHook() ? usingHook()(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetFormatText();
}

bool CheckPageTag(QWidget *page, const CShowCtrl &engine, const CDrawObj *object,
                  const QString &tag)
{
    // An empty text from TagNameProblem means the tag is accepted; otherwise that same text is the
    // message shown.
    const QString refusal = TagNameProblem(engine, object, tag);
    if (refusal.isEmpty())
        return true;
    ShowPageMessage(page, refusal);
    return false;
}

void SetPageDialogHooksForTests(std::function<void(const QString &)> message,
                                std::function<bool(const QString &)> ask)
{
    // Both are replaced together, so passing two empty functions brings the real message boxes
    // back.
    dialogHooks() = PageDialogHooks{std::move(message), std::move(ask)};
}

void ShowPageMessage(QWidget *page, const QString &text)
{
    if (dialogHooks().message) {
        dialogHooks().message(text);
        return;
    }
    QMessageBox::information(page, QString(), text);
}

bool AskPage(QWidget *page, const QString &title, const QString &text)
{
    // The hook sees only the text, not the title.
    if (dialogHooks().ask)
        return dialogHooks().ask(text);
    return QMessageBox::question(page, title, text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}
