#pragma once
// Qt's own page set-up (a QPageSetupDialog, the page tab of its print
// dialog's "Properties", the print preview's page set-up) opens on the
// queue's default paper, whatever paper the printer it edits is set to, and
// its print dialog's tray list opens on the queue's default tray. These
// helpers make them show the job's paper and tray, and tell whether the user
// accepted what they show (only then does the printer carry it: a print
// dialog whose "Properties" were never accepted hands its printer the
// queue's default paper).

#include <QObject>
#include <QPageSize>
#include <QPointer>
#include <QString>

#include <vector>

class QComboBox;
class QDialog;
class QWidget;

namespace ui {

// Shows `size` in the paper list of a Qt page set-up inside `pageSetup`
// (its own paper of that size, else "Custom" with the size typed in); the
// orientation stays. False when there is no such list or no entry fits.
bool ShowJobPaper(QWidget *pageSetup, const QPageSize &size);

// The list of the queue option shown as `optionName` ("Media Source") among
// the advanced options of Qt's print properties inside `properties`; null
// when there is none.
QComboBox *OptionList(QWidget *properties, const QString &optionName);
// Chooses `trayName` in that list of the trays; false when it is not there.
bool ShowJobTray(QWidget *properties, const QString &optionName, const QString &trayName);

// Watches a Qt print or print preview dialog while it is open: each page
// set-up or properties window it opens shows the job's paper (and tray)
// when it first shows.
class QtPageSetupWatcher : public QObject
{
public:
    QtPageSetupWatcher(QDialog *watched, const QPageSize &paper, const QString &trayOption = {},
                       const QString &tray = {});
    ~QtPageSetupWatcher() override;

    // The user accepted a page set-up or properties window whose settings
    // the dialog's printer now carries.
    bool PageChosen() const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QPointer<QDialog> m_watched;
    QPageSize m_paper;
    QString m_trayOption;
    QString m_tray;
    std::vector<QPointer<QDialog>> m_shown;
    std::vector<QPointer<QDialog>> m_accepted;
    bool m_pageSetupAccepted = false;  // a stand-alone set-up, which writes at once
};

} // namespace ui
