// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/tables/CBaseNormalTableModel.h"
#include "hostapi/kit/tables/CCellText.h"
#include "hostapi/kit/tables/IBaseTable.h"
#include "hostapi/support/HostApiExport.h"

#include <QPointer>
#include <QTableView>

#include <map>
#include <set>
#include <vector>

class QTimer;

// The kit's list table: a QTableView over its own row store, built for lists
// of thousands of rows with a widget per row (a trading account can hold the
// whole market). Three things keep it linear:
// - appended rows are published to the view in one insert when the event loop
//   runs next (the table's own operations see them at once);
// - cell changes are coalesced into one view update per event-loop turn, and
//   a setter that writes the value a cell already has does nothing;
// - item widgets are not index widgets: the table places and shows only those
//   of the rows in view, and hides the others, after each scroll, resize or
//   row change, so an insert never lays out every widget again.
// The table holds the row store; its model (CBaseNormalTableModel) shows the
// published rows of it to the view, and its delegate (CBaseNormalTableDelegate)
// paints the cells.
//
// A table may also show rows that another object keeps (setRowSource): then
// it stores no row or cell of its own; row ids are 0 .. rowCount() - 1, every
// cell is asked of the source when it is shown or read, the item setters
// and check marks write through to it, and its owner tells the table which
// rows changed (sourceRowsChanged) or that rows came or went
// (sourceRowsAppended, sourceReset). Item widgets are not offered then.
//
// Flags (flag()/setFlag()) are the entries of the context menu, EMenuFlag bits.
class HOSTAPI_EXPORT CBaseNormalTable : public QTableView,
                                        public IBaseTable,
                                        private CBaseNormalTableModel::IRowStore
{
    Q_OBJECT

public:
    enum EMenuFlag {
        eMenuCopyCell = 0x1,       // "复制"
        eMenuCopyRow = 0x2,        // "复制整行"
        eMenuCopyAll = 0x4,        // "复制全部"
        eMenuAutoFitColumns = 0x8, // "自适应列宽"
        eMenuResetColumns = 0x10,  // "恢复默认列宽"
        // 0x20 to 0x100: the host's export, print and column-setting entries,
        // which the stand-in does not offer.
        eMenuAll = 0x1ff,
    };

    // Rows kept outside the table (setRowSource). Rows are row ids.
    class HOSTAPI_EXPORT IRowSource
    {
    public:
        virtual int sourceRowCount() const = 0;
        virtual QString sourceText(int row, int col) const = 0;
        // The cell as a number (itemLonglong, itemDouble); by default its
        // text read as one, 0 when it is none.
        virtual qint64 sourceLonglong(int row, int col) const;
        virtual double sourceDouble(int row, int col) const;
        // The cell's check mark: a Qt::CheckState, or -1 for none.
        virtual int sourceCheckState(int row, int col) const = 0;
        // The item setters and check marks write here; by default nothing.
        virtual void sourceSetChecked(int row, int col, bool checked);
        virtual void sourceSetText(int row, int col, const QString& text);
        virtual void sourceSetLonglong(int row, int col, qint64 value);
        virtual void sourceSetDouble(int row, int col, double value);

    protected:
        ~IRowSource() = default;
    };

    // `id` is the control id of the table's events; `menuFlags` EMenuFlag bits.
    CBaseNormalTable(int id, QWidget* parent, int menuFlags);
    ~CBaseNormalTable() override;

    // Gives a view over another model the kit's list look, as this table has
    // it: the kit delegate and style, whole-row single selection, no editing,
    // fixed 24-pixel rows without a row header, a 24-pixel header whose last
    // column stretches. For a host's own lists (the shell's trade list).
    static void applyListLook(QTableView& view);

    int controlId() const { return m_nId; }

    int flag() const { return m_nFlags; }
    void setFlag(int flags) { m_nFlags = flags; }

    void setColumnCount(int count) override;
    int columnCount() const override;
    void setColumnHeader(int col, const QString& text);
    QString columnHeader(int col) const;
    // Column width in pixels (the header keeps it when the user has not
    // resized the column).
    void setColumnWidth(int col, int width);
    void setColumnVisible(int col, bool visible);
    bool isColumnVisible(int col) const;

    void clear() override;
    int appendRow() override;
    // Makes room for `count` more rows, for a caller that knows how many it
    // appends (a list of the whole market grows its store once, not by
    // doubling, which holds both copies at the end).
    void reserveRows(int count);
    void removeRow(int row) override;
    int rowCount() const override;
    int rowID(int index) const override;
    // Display index of a row id; -1 when there is no such row.
    int rowIndex(int row) const;
    int selectedRow() const override;
    // Selects the row with this id and scrolls it into view; an unknown id
    // clears the selection.
    void setSelectedRow(int row);

    QString itemText(int row, int col) const override;
    qint64 itemLonglong(int row, int col) const override;
    double itemDouble(int row, int col) const override;
    // Also with a QString, for the kit's own callers.
    void setItemText(int row, int col, const QString& text, bool refresh = true);
    void setItemText(int row, int col, const std::string& text, bool refresh) override;
    void setItemLonglong(int row, int col, qint64 value, int flags, bool refresh) override;
    void setItemDouble(int row, int col, double value, int decimals, int flags, bool refresh) override;
    void setItemWidget(int row, int col, QWidget* widget, int alignment, bool refresh) override;
    QWidget* itemWidget(int row, int col) const override;

    // Check marks, for a list that needs one per row without a widget per
    // row: a cell given a mark shows it in the kit's check-box look (the
    // model's Qt::CheckStateRole, drawn by the delegate where a CCheckBox
    // placed with alignment 0x84 would sit). The user toggles a mark with a
    // click on it or with Space on its row; the table then delivers event 69
    // to its owner, as a CCheckBox does: id = the column's mark id base + the
    // row id, value 1 when checked, 0 when not. setItemChecked from code is
    // silent. A column's marks are checkable until setColumnCheckable(false),
    // which draws them disabled.
    void setItemChecked(int row, int col, bool checked, bool refresh = true);
    bool hasItemCheck(int row, int col) const;
    bool itemChecked(int row, int col) const;
    void setColumnCheckIdBase(int col, int base);
    void setColumnCheckable(int col, bool checkable);
    bool isColumnCheckable(int col) const;
    // Toggles the mark as the user's click does, event 69 included; false
    // when the cell has no mark or its column is not checkable.
    bool toggleItemCheck(int row, int col);

    // Shows the rows of `source` (not owned; null: the table's own rows
    // again, emptied).
    void setRowSource(IRowSource* source);
    IRowSource* rowSource() const { return m_pSource; }
    // The source's rows first..last changed (repainted with the next turn).
    void sourceRowsChanged(int first, int last);
    // The source has rows added at its end (shown with the next turn).
    void sourceRowsAppended();
    // The source's rows were replaced or removed: shown again at once.
    void sourceReset();

    // Publishes pending rows and cell changes to the view and places the item
    // widgets now instead of at the next event-loop turn.
    void flushPending();

    // The item widgets of the rows that clear() removed are kept, hidden, until
    // the event loop next runs, so that a caller who fills the table again at
    // once can place them again instead of making new ones (making and
    // deleting thousands of widgets costs more than the rows themselves).
    // Returns one of them that is a `type` (it keeps its state and its
    // parent, the viewport; the caller sets what it needs), or null. Spares
    // not taken are deleted when the event loop next runs.
    QWidget* takeSpareWidget(const QMetaObject& type);
    template <class TWidget>
    TWidget* takeSpareWidget()
    {
        return static_cast<TWidget*>(takeSpareWidget(TWidget::staticMetaObject));
    }

protected:
    // One cell: a text (kept as the UTF-8 it was set from) or a number with
    // its format; the text shown is made when the view asks for it.
    struct Cell {
        enum EKind : unsigned char { eText, eLonglong, eDouble };
        CCellText utf8;
        union {
            qint64 nValue;
            double dValue;
        };
        short decimals = 0;
        unsigned char flags = 0;
        EKind kind = eText;
        // The cell's check mark: eNoMark, or Qt::Unchecked / Qt::Checked.
        signed char check = eNoMark;
        enum { eNoMark = -1 };
        Cell() : nValue(0) {}
    };
    struct WidgetSlot {
        int col;
        int alignment;
        QPointer<QWidget> widget;
    };
    struct Row {
        int id = 0;
        std::vector<WidgetSlot> widgets;
    };

    // The text a cell shows.
    static QString cellText(const Cell& cell);
    // The cell of (row id, col); null when there is none.
    Cell* cell(int row, int col);
    const Cell* cell(int row, int col) const;
    // Tells the view that the cell at display index `index` changed.
    void markChanged(int index, int col);
    // The cell rectangle of display index `index` in viewport coordinates;
    // empty when the row is not published yet or the column is hidden.
    QRect cellRect(int index, int col) const;
    // Places the item widgets of the rows in view, hides the others; also
    // run after scrolls, resizes and row changes. Derived tables place their
    // own overlays (editors) here.
    virtual void layoutItemWidgets();
    void scheduleLayout();
    // Called when the rows are about to go (clear, removeRow): display index
    // or -1 for all.
    virtual void rowsRemoving(int index);

    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The row store as the model reads it.
    int publishedRowCount() const override { return m_nPublishedRows; }
    int storeColumnCount() const override { return m_nColumnCount; }
    QString storeCellText(int index, int col) const override
    {
        return m_pSource ? m_pSource->sourceText(index, col) : cellText(cellAt(index, col));
    }
    QString storeColumnHeader(int col) const override { return m_vecHeaders[static_cast<size_t>(col)]; }
    int storeCheckState(int index, int col) const override
    {
        return m_pSource ? m_pSource->sourceCheckState(index, col) : cellAt(index, col).check;
    }
    bool storeCheckable(int col) const override { return isColumnCheckable(col); }
    bool storeToggleCheck(int index, int col) override { return toggleItemCheck(rowID(index), col); }

    void publishRows();
    void flushChanges();
    void deleteWidgets(Row& row);
    void dropSpareWidgets();
    QString rowText(int index) const;
    Cell& cellAt(int index, int col) { return m_vecCells[static_cast<size_t>(index) * m_nColumnCount + col]; }
    const Cell& cellAt(int index, int col) const
    {
        return m_vecCells[static_cast<size_t>(index) * m_nColumnCount + col];
    }

    int m_nId;
    int m_nFlags;
    int m_nNextRowId = 0;
    int m_nColumnCount = 0;
    std::vector<Row> m_vecRows;   // ordered by row id
    std::vector<Cell> m_vecCells; // row after row, m_nColumnCount cells each
    std::vector<QString> m_vecHeaders;
    std::map<int, int> m_mapCheckIdBases;   // by column
    std::set<int> m_setLockedCheckColumns; // columns whose marks the user may not toggle
    std::vector<int> m_vecDefaultWidths;
    int m_nPublishedRows = 0;
    int m_nWidgetRows = 0;       // rows holding at least one item widget
    int m_nDirtyFirst = -1;      // display rows with changed cells, inclusive
    int m_nDirtyLast = -1;
    std::vector<QPointer<QWidget>> m_vecShownWidgets;
    std::vector<QPointer<QWidget>> m_vecSpareWidgets; // from clear(), until the next turn
    CBaseNormalTableModel* m_pModel;
    QTimer* m_pFlushTimer;
    IRowSource* m_pSource = nullptr;
    bool m_bGeometriesPending = false;
};
