#pragma once
// The masked password prompt (dialog 485): the canvas's selection lock and
// the operation-settings dialog ask for the current password through it. Its
// texts come from PasswardLogic; the typed text is wiped when it closes.

#include "engine/edit/lockdialogs.h"

#include <QDialog>

class QLineEdit;

namespace uicommon {

class CPassward : public QDialog
{
public:
    explicit CPassward(const QString &caption = QString(), QWidget *parent = nullptr);
    ~CPassward() override;

    QLineEdit *entry() const { return m_entry; }
    QString typed() const;
    // Wipes the typed text from the entry.
    void clear();

private:
    QLineEdit *m_entry = nullptr;
};

} // namespace uicommon
