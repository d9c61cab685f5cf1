// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/tables/CParamTableCells.h"
#include "hostapi/support/HostApiExport.h"

#include <QTableView>
#include <QTime>
#include <QVariant>

#include <vector>

class CParamCellDelegate;
class QStandardItemModel;
class QStyledItemDelegate;

// The kit's parameter table: a label column and a value column whose rows are
// addressed by an item id of the owner's choosing. Rows are numeric cells
// (edited through a CParamCellDelegate each), drop-downs, time points and text
// rows. A drop-down whose current entry changes (by the user or setComboData)
// delivers event 73 to the table's owner: id = the row's item id, value = the
// new index, text = the entry's text. Operations on an unknown item id do
// nothing and read as empty.
class HOSTAPI_EXPORT CMultiParamsTable : public QTableView
{
    Q_OBJECT

public:
    // The model role of a numeric row's value (CParamTableCells::eValueRole).
    enum { eValueRole = CParamTableCells::eValueRole };
    enum { eWarningRole = CParamTableCells::eWarningRole };
    enum EKind { eKindNumber, eKindCombo, eKindTime, eKindText };

    // `showGrid` draws the cell grid lines.
    explicit CMultiParamsTable(QWidget* parent = nullptr, bool showGrid = true);
    ~CMultiParamsTable() override;

    // Appends a numeric row; `valueType` is QVariant::Int (2) or QVariant::Double
    // (6). `reserved` is the host's cell style, always 4 here. Returns the row index.
    int addParamCell(int id, const QString& label, int valueType, double minimum, double maximum, double step,
                     const QString& unit, const QVariant& initial, int reserved = 4);
    // Appends a drop-down row with `texts` and their `data`, `current` selected.
    // `editableText` is the host's free-text combo flag (unused); the two
    // alignments place the label and the value. Returns the row index.
    int addComboBox(int id, const QString& label, const QStringList& texts, const QVariantList& data,
                    int current, bool editableText = false,
                    Qt::Alignment labelAlignment = Qt::AlignLeft | Qt::AlignVCenter,
                    Qt::Alignment valueAlignment = Qt::AlignLeft | Qt::AlignVCenter);
    // Appends a time row; its text is "hh:mm:ss". Returns the row index.
    int addTimePoint(int id, const QString& label, const QTime& initial);
    // Appends a text row showing `text`, or `placeholder` while empty. Returns
    // the row index.
    int addLineEdit(int id, const QString& label, const QString& text, bool frameless = true,
                    const QString& placeholder = QString());

    void setItemEditable(int id, bool editable);
    void setItemHidden(int id, bool hidden);
    void setItemName(int id, const QString& label);
    // Marks a row as holding a value that conflicts with another: its label
    // and value in the warning colour, `text` (why) as its tooltip. An empty
    // text clears the mark. The value stays as it is.
    void setItemWarning(int id, const QString& text);
    QString itemWarning(int id) const;
    // A numeric row's unit text and price tick (the tick sets step and precision).
    void setItemTick(int id, const QString& unit, double tick);
    // A numeric row's unit text, bounds and step; the value is kept within them.
    // `keepValue` is the host's flag, always true here.
    void setItemUnit(int id, const QString& unit, double minimum, double maximum, double step,
                     bool keepValue = true);
    // Replaces a drop-down's entries and selects `current`, without delivering.
    void resetComboData(int id, const QStringList& texts, const QVariantList& data, int current);
    // Selects the first entry whose data equals `data`; no match changes nothing.
    void setComboData(int id, const QVariant& data);
    // Selects entry `index` of a drop-down (delivers 73 when it changes).
    void setComboIndex(int id, int index);

    // Numeric rows are kept within their bounds and rounded to their precision.
    void setItemDouble(int id, double value);
    void setItemInt(int id, int value);
    // Text rows take the text; time rows parse "hh:mm:ss[.zzz]"; drop-downs select
    // the entry with that text, or show the text itself when no entry has it.
    void setItemText(int id, const QString& text);

    double itemDouble(int id) const;
    // A numeric row's value rounded to an int; a drop-down's current index.
    int itemInt(int id) const;
    // The text shown: a number as formatted, a drop-down's entry, a time as "hh:mm:ss".
    QString itemText(int id) const;
    // A drop-down's current entry data; a numeric row's value; else the text.
    QVariant itemData(int id) const;

    int rowCount() const;
    // Row index of an item id, -1 when there is none.
    int rowOfItem(int id) const;
    int itemIdAt(int row) const;
    EKind itemKind(int id) const;
    bool isItemEditable(int id) const;
    QStringList comboTexts(int id) const;
    QString itemName(int id) const;
    // The numeric delegate of a row, null for other rows.
    CParamCellDelegate* cellDelegate(int id) const;

    // Height that shows every visible row with the frame.
    int realHeight() const;

    // Opens the editor of a cell (the view's public form).
    using QTableView::edit;

signals:
    // An editor was opened on a row (by the user or by edit()).
    void sigEditorOpened(int row);
    // A row's value or its shown text was set (by the user or from code: a
    // value, an entry, a tick, a unit). Emitted for every set, also one that
    // leaves the value as it was, so listeners coalesce bursts themselves.
    void sigItemChanged(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // Tab and Shift+Tab go from cell to cell and leave the table after its
    // last and before its first editable cell, instead of starting over.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    struct Row {
        int id = 0;
        EKind kind = eKindText;
        QStringList texts;
        QVariantList data;
        int current = -1;
        QString freeText; // a drop-down's text that is not among its entries
        QString placeholder;
        CParamCellDelegate* numeric = nullptr;
    };

    // Gives the value column the width the label column leaves.
    void fitValueColumn();
    // The next (or previous) editable, shown cell after the current one (or
    // from the table's start or end), or an invalid index when there is none
    // in that direction.
    QModelIndex nextEditable(bool forward, bool fromEdge = false) const;

    Row* rowById(int id);
    const Row* rowById(int id) const;
    int appendRow(const Row& row, const QString& label);
    void refreshValue(int row);
    void storeNumber(int row, double value);
    void selectEntry(Row& row, int index, bool deliver);

    friend class CParamChoiceDelegate;
    void applyChoice(int row, int index);
    void applyText(int row, const QString& text);

    QStandardItemModel* m_pModel;
    QStyledItemDelegate* m_pChoiceDelegate;
    std::vector<Row> m_vecRows;
};
