#pragma once
// The small dialogs of the column commands: "列挿入" (insert columns),
// "列移動" (move a column) and "列の削除" (delete a column). Each keeps its
// rules in a plain logic class — the values, what an edit or a spin step
// makes of them and the message a bad value gets — and the QDialog only
// binds a spin box to each value. A refused value is put back after its
// message; no dialog closes with a bad value.

#include <QDialog>
#include <QString>

#include <functional>

class QSpinBox;

namespace columndialogs {

// Insert: columns counted 1-based; mode 0 detail columns, 1 title columns.
struct InsertColumns {
    int columnCount = 0;
    int mode = 0;
    int count = 1;
    int position = 1;

    // Each answers the message of a refusal (empty when taken).
    QString SetPosition(int value);
    QString SetCount(int value);
    QString End();  // position := column count + 1
    // A spin step: the arrow's delta as the window system gives it (up -1).
    void StepPosition(int delta);
    void StepCount(int delta);
    int PositionLimit() const { return mode == 1 ? columnCount : columnCount + 1; }
};

// Move: source and destination 1-based, 1-100.
struct MoveColumn {
    int columnCount = 0;
    int source = 1;
    int destination = 1;

    void End();  // destination := column count
    void StepSource(int delta);
    void StepDestination(int delta);
    // OK: the message that keeps the dialog open, or empty.
    QString Check() const;
};

// Delete: the 1-based column to delete.
struct DeleteColumn {
    int columnCount = 0;
    int column = 1;

    QString SetColumn(int value);
    void Step(int delta);
};

} // namespace columndialogs

// A spin box whose arrows and typed values go through the logic's rules.
class ColumnSpin;

class CInsColmDlg : public QDialog {
public:
    CInsColmDlg(int columnCount, int mode, QWidget *parent = nullptr);
    columndialogs::InsertColumns &logic() { return m_logic; }
    QSpinBox *positionSpin() const;
    QSpinBox *countSpin() const;
    void OnEnd();

private:
    void refresh();
    columndialogs::InsertColumns m_logic;
    ColumnSpin *m_position = nullptr;
    ColumnSpin *m_count = nullptr;
};

class CRemoveColm : public QDialog {
public:
    CRemoveColm(int columnCount, QWidget *parent = nullptr);
    columndialogs::MoveColumn &logic() { return m_logic; }
    QSpinBox *sourceSpin() const;
    QSpinBox *destinationSpin() const;
    void OnEnd();
    void accept() override;

private:
    void refresh();
    columndialogs::MoveColumn m_logic;
    ColumnSpin *m_source = nullptr;
    ColumnSpin *m_destination = nullptr;
};

class CDelColmDlg : public QDialog {
public:
    CDelColmDlg(int columnCount, int column, QWidget *parent = nullptr);
    columndialogs::DeleteColumn &logic() { return m_logic; }
    QSpinBox *columnSpin() const;

private:
    void refresh();
    columndialogs::DeleteColumn m_logic;
    ColumnSpin *m_column = nullptr;
};
