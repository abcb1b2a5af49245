#pragma once
// The header-rows window (257 "ヘッダー情報" / "サブCSVファイル情報"): a
// modeless window beside the data-link pane listing the main CSV's skipped
// rows or the first added CSV's header rows, whose cells are dragged to the
// canvas. The rules live in headerrows; the owner answers through hooks.

#include "ui/data/headerrows.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QTimer>

#include <functional>

class QLabel;
class QMimeData;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace datalink {

// The canvas's MIME type of dragged header cells (DropBinding::HeaderDragText).
inline constexpr const char *kHeaderDragMimeType = "application/x-kqeditor-header-cells";

class HeaderRowsModel : public QAbstractTableModel
{
public:
    HeaderRowsModel(const headerrows::Source &source, const headerrows::Selection &selection,
                    QObject *parent)
        : QAbstractTableModel(parent), m_source(source), m_selection(selection)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    void Repaint();
    // The highlighted cell (row from 1, field from 0), set by the view.
    int highlightRow = -1;
    int highlightColumn = -1;

private:
    const headerrows::Source &m_source;
    const headerrows::Selection &m_selection;
};

class CDistriConnectHeader : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 257;
    explicit CDistriConnectHeader(QWidget *parent = nullptr);

    struct Hooks {
        // "更新": the added CSV's new header-row count.
        std::function<void(int headerRows)> setHeaderRows;
        // "ｲﾝﾎﾟｰﾄ" and the open button (1425) of the added CSV.
        std::function<void()> importFile;
        std::function<void()> openFile;
        std::function<void(const QString &text)> showMessage;
        // The rows as the engine holds them now (read again 100 ms after
        // "更新" or an import, once the view has reloaded the data).
        std::function<headerrows::Source()> readSource;
    };
    Hooks hooks;

    void SetSource(const headerrows::Source &source);
    // The rows again, from a source read anew; the detail start row and
    // "更新" stay as they are.
    void FillRows(const headerrows::Source &source);
    // Timer 136: FillRows from hooks.readSource once it fires.
    QTimer *refillTimer() { return &m_refill; }
    void SetHighlight(int column, int row, bool on);
    const headerrows::Selection &selection() const { return m_selection; }
    QTableView *table() const { return m_table; }
    HeaderRowsModel *model() const { return m_model; }
    QSpinBox *detailStart() const { return m_start; }
    QPushButton *updateButton() const { return m_update; }
    QPushButton *importButton() const { return m_import; }

    // A press on list cell (row, list column; column 0 the row numbers).
    bool PressCell(int row, int column, Qt::KeyboardModifiers keys);
    QMimeData *MimeForDrag() const;
    void OnUpdate();

signals:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void WarnOfTooFewRows();

    headerrows::Source m_source;
    headerrows::Selection m_selection;
    HeaderRowsModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QPushButton *m_import = nullptr;
    QLabel *m_importText = nullptr;
    QToolButton *m_open = nullptr;
    QLabel *m_startLabel = nullptr;
    QSpinBox *m_start = nullptr;
    QPushButton *m_update = nullptr;
    int m_previousStart = 1;
    QTimer m_refill;
    QPoint m_pressAt;
    bool m_dragArmed = false;
};

} // namespace datalink
