#include "ui/common/qtpagesetup.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>

#include <algorithm>

namespace ui {

namespace {

// Qt's page set-up names its parts; a later Qt that names them otherwise
// leaves its dialogs as they open.
QComboBox *paperList(QWidget *pageSetup)
{
    return pageSetup ? pageSetup->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))
                     : nullptr;
}

} // namespace

bool ShowJobPaper(QWidget *pageSetup, const QPageSize &size)
{
    QComboBox *papers = paperList(pageSetup);
    if (!papers || !size.isValid())
        return false;
    // A paper of the list of that size, the same standard paper first.
    int same = -1, custom = -1;
    for (int i = 0; i < papers->count(); ++i) {
        const QVariant data = papers->itemData(i);
        if (!data.canConvert<QPageSize>()) {
            custom = i;  // "Custom" carries no paper
            continue;
        }
        const QPageSize listed = data.value<QPageSize>();
        if (listed.isEquivalentTo(size) && (same < 0 || listed.id() == size.id()))
            same = i;
    }
    if (same >= 0) {
        papers->setCurrentIndex(same);
        return true;
    }
    auto *width = pageSetup->findChild<QDoubleSpinBox *>(QStringLiteral("pageWidth"));
    auto *height = pageSetup->findChild<QDoubleSpinBox *>(QStringLiteral("pageHeight"));
    auto *units = pageSetup->findChild<QComboBox *>(QStringLiteral("unitCombo"));
    if (custom < 0 || !width || !height || !units)
        return false;
    papers->setCurrentIndex(custom);
    // The boxes show the paper as it lies: the longer side across in landscape.
    const auto unit = units->currentData().value<QPageLayout::Unit>();
    QSizeF shown = size.size(QPageSize::Unit(unit));
    auto *landscape = pageSetup->findChild<QWidget *>(QStringLiteral("landscape"));
    if (landscape && landscape->property("checked").toBool())
        shown.transpose();
    width->setValue(shown.width());
    height->setValue(shown.height());
    return true;
}

QComboBox *OptionList(QWidget *properties, const QString &optionName)
{
    if (!properties || optionName.isEmpty())
        return nullptr;
    // Each advanced option is a row of a form: its name, then its list.
    for (QFormLayout *form : properties->findChildren<QFormLayout *>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem *label = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem *field = form->itemAt(row, QFormLayout::FieldRole);
            auto *name = label ? qobject_cast<QLabel *>(label->widget()) : nullptr;
            QWidget *value = field ? field->widget() : nullptr;
            if (!name || !value || name->text() != optionName)
                continue;
            // The list, or the row's part that holds it (beside a warning mark).
            if (auto *list = qobject_cast<QComboBox *>(value))
                return list;
            if (auto *list = value->findChild<QComboBox *>())
                return list;
        }
    }
    return nullptr;
}

bool ShowJobTray(QWidget *properties, const QString &optionName, const QString &trayName)
{
    QComboBox *trays = OptionList(properties, optionName);
    const int tray = trays && !trayName.isEmpty() ? trays->findText(trayName) : -1;
    if (tray < 0)
        return false;
    trays->setCurrentIndex(tray);
    return true;
}

QtPageSetupWatcher::QtPageSetupWatcher(QDialog *watched, const QPageSize &paper,
                                       const QString &trayOption, const QString &tray)
    : m_watched(watched), m_paper(paper), m_trayOption(trayOption), m_tray(tray)
{
    qApp->installEventFilter(this);
}

QtPageSetupWatcher::~QtPageSetupWatcher()
{
    qApp->removeEventFilter(this);
}

bool QtPageSetupWatcher::PageChosen() const
{
    if (m_pageSetupAccepted)
        return true;
    // A print dialog's properties count while they live: another printer
    // chosen there drops them, and their successor shows the queue's own.
    return std::any_of(m_accepted.begin(), m_accepted.end(),
                       [](const QPointer<QDialog> &d) { return !d.isNull(); });
}

bool QtPageSetupWatcher::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() != QEvent::Show || !m_watched)
        return false;
    auto *dialog = qobject_cast<QDialog *>(object);
    if (!dialog || dialog == m_watched || !paperList(dialog))
        return false;
    // A window of the watched dialog's own (the two are separate windows).
    QWidget *owner = dialog->parentWidget();
    while (owner && owner != m_watched)
        owner = owner->parentWidget();
    if (!owner)
        return false;
    for (const QPointer<QDialog> &seen : m_shown)
        if (seen == dialog)
            return false;
    m_shown.emplace_back(dialog);
    ShowJobPaper(dialog, m_paper);
    ShowJobTray(dialog, m_trayOption, m_tray);
    const bool standalone = qobject_cast<QPageSetupDialog *>(dialog) != nullptr;
    connect(dialog, &QDialog::accepted, this, [this, dialog, standalone] {
        if (standalone)
            m_pageSetupAccepted = true;
        else
            m_accepted.emplace_back(dialog);
    });
    return false;
}

} // namespace ui
