#pragma once
// The canvas's in-place edit box: a line edit for a tag or a one-line text,
// a text box for statics that break or wrap their lines. It sits over the
// object's text in the object's font at the zoom, takes at most the engine's
// number of characters, and reports Tab, Shift+Tab and Return (move on to the
// next or previous item) and Esc (give the edit up) to the view.

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace designer {

// The text cut to the box's limit.
QString LimitInPlaceText(const QString &text, int maxLength);

class InPlaceEditBox : public QWidget
{
    Q_OBJECT
public:
    // multiLine: Return breaks the line; wrap: long lines wrap.
    InPlaceEditBox(QWidget *parent, bool multiLine, bool wrap, int maxLength);

    QString text() const;
    void setText(const QString &text);
    void selectAll();
    // A shown value that is not edited: the box takes no typing.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void setEditFont(const QFont &font);
    int maxLength() const { return m_maxLength; }
    bool multiLine() const { return m_multiLine; }
    // The edit control itself (the focus and the key presses go there).
    QWidget *editor() const;
    // The clipboard commands of the box.
    void copy();
    void paste();

    // Set by the view: step 1 next item, -1 previous; 0 the edit is given up.
    std::function<void(int step)> moveOn;
    std::function<void()> giveUp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void keepLimit();

    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_text = nullptr;
    int m_maxLength = 0;
    bool m_multiLine = false;
};

} // namespace designer
