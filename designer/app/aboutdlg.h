#pragma once
// The designer's About box (dialog 100, "バージョン情報"): the program's
// icon, its version line and OK.

#include <QDialog>
#include <QString>

class QLabel;

namespace designer {

class CAboutDlg : public QDialog
{
public:
    static constexpr int kDialogId = 100;
    static constexpr int kVersionLine = 1139;
    // Room the title bar takes beside the caption: the window icon and the
    // close, minimise and maximise buttons.
    static constexpr int kTitleBarRoom = 160;
    static QString Title() { return QStringLiteral("タヴリンエディターのﾊﾞｰｼﾞｮﾝ情報"); }
    // "Tavrin Editor  Version <version>" (two spaces, as the line always read).
    static QString VersionLine(const QString &version);

    explicit CAboutDlg(QWidget *parent = nullptr);
    QLabel *versionLabel() const { return m_version; }

private:
    QLabel *m_version;
};

} // namespace designer
