// SPDX-License-Identifier: MIT
#include "hostapi/kit/tables/CMultiParamsTable.h"

#include "hostapi/events/CEventDeliverer.h"
#include "hostapi/kit/tables/CParamCellDelegate.h"
#include "hostapi/kit/tables/CParamTableCells.h"
#include "hostapi/kit/theme/CUiResource.h"

#include <QComboBox>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const char* const kTimeFormat = "hh:mm:ss";

// Returns the first format's result that is valid, or an invalid QTime if none fits. Milliseconds
// are accepted but lost once the time is stored through kTimeFormat: "09:30:15.250" becomes
// "09:30:15".
QTime parseTime(const QString& text)
{
    for (const char* format : {"hh:mm:ss.zzz", "hh:mm:ss", "hh:mm", "h:mm:ss", "h:mm"}) {
        const QTime time = QTime::fromString(text.trimmed(), format);
        if (time.isValid())
            return time;
    }
    return QTime();
}

} // namespace

// Editor of the drop-down, time and text rows. Commits go back through the
// table, which keeps its row state and delivers the drop-down events.
class CParamChoiceDelegate : public QStyledItemDelegate
{
public:
    explicit CParamChoiceDelegate(CMultiParamsTable* table)
        : QStyledItemDelegate(table)
        , m_pTable(table)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int id = m_pTable->itemIdAt(index.row());
        switch (m_pTable->itemKind(id)) {
        case CMultiParamsTable::eKindCombo: {
            auto* combo = new QComboBox(parent);
            combo->setObjectName("param_combo_editor");
            combo->addItems(m_pTable->comboTexts(id));
            // Picking an entry commits at once, as a drop-down cell should.
            connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [this, combo] {
                auto* self = const_cast<CParamChoiceDelegate*>(this);
                emit self->commitData(combo);
                emit self->closeEditor(combo);
            });
            QTimer::singleShot(0, combo, [combo] {
                if (combo->isVisible())
                    combo->showPopup();
            });
            // The open list would keep Tab to itself: Tab and Shift+Tab close
            // it, keep the entry it shows and move on as from any other cell.
            combo->view()->installEventFilter(const_cast<CParamChoiceDelegate*>(this));
            combo->view()->setProperty("kitCellCombo", QVariant::fromValue<QObject*>(combo));
            return combo;
        }
        case CMultiParamsTable::eKindTime: {
            auto* edit = new QTimeEdit(parent);
            edit->setObjectName("param_time_editor");
            edit->setDisplayFormat("HH:mm:ss");
            edit->setFrame(false);
            edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
            return edit;
        }
        default: {
            auto* line = new QLineEdit(parent);
            line->setObjectName("param_text_editor");
            line->setFrame(false);
            return line;
        }
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const int id = m_pTable->itemIdAt(index.row());
        // A kept text that the list does not offer gives index -1, so the editor opens with no
        // entry chosen.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(m_pTable->comboTexts(id).indexOf(m_pTable->itemText(id)));
        else if (auto* time = qobject_cast<QTimeEdit*>(editor))
            time->setTime(parseTime(m_pTable->itemText(id)));
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(m_pTable->itemText(id));
    }

    // The model argument is ignored on purpose of the row state: writing to the model directly
    // would leave m_vecRows with the old value.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // Index -1 means that nothing was picked; skipping it preserves a kept text that is
            // not in the list.
            if (combo->currentIndex() >= 0)
                m_pTable->applyChoice(index.row(), combo->currentIndex());
        } else if (auto* time = qobject_cast<QTimeEdit*>(editor)) {
            m_pTable->applyText(index.row(), time->time().toString(kTimeFormat));
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            m_pTable->applyText(index.row(), line->text());
        }
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(option.rect.adjusted(1, 1, -1, -1));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* combo = qobject_cast<QComboBox*>(watched->property("kitCellCombo").value<QObject*>());
            if (combo && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
                const QModelIndex highlighted = combo->view()->currentIndex();
                if (highlighted.isValid())
                    combo->setCurrentIndex(highlighted.row());
                combo->hidePopup();
                emit commitData(combo);
                emit closeEditor(combo, key == Qt::Key_Tab ? EditNextItem : EditPreviousItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() == 0) {
            CParamTableCells::paintLabelCell(painter, option, index);
            return;
        }
        CParamTableCells::paintValueBackground(painter, option);
        CUiResource* theme = CUiResource::instance();
        const int id = m_pTable->itemIdAt(index.row());
        const bool editable = index.flags() & Qt::ItemIsEditable;
        const bool combo = m_pTable->itemKind(id) == CMultiParamsTable::eKindCombo;
        // An editable drop-down gives up 18 pixels on the right for its arrow. In a cell from x =
        // 0 to 199 the text ends at 181 and the arrow spans 186 to 194.
        QRect area = option.rect.adjusted(6, 0, combo && editable ? -18 : -6, 0);
        Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
        if (m_pTable->itemKind(id) == CMultiParamsTable::eKindText && !editable)
            alignment = Qt::AlignCenter; // the "-" fillers
        const QVariant align = index.data(Qt::TextAlignmentRole);
        // Only drop-down rows follow the alignment stored in the model; for other kinds it is
        // ignored.
        if (align.isValid() && combo)
            alignment = Qt::Alignment(align.toInt());

        // The view uses one painter for many cells, so the pen, brush and antialiasing set below
        // must not carry over to the next cell.
        painter->save();
        painter->setFont(option.font);
        painter->setPen(theme->getColor(editable ? "clr_param_table_text" : "clr_param_table_disabled_text"));
        const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                           area.width());
        painter->drawText(area, int(alignment), text);
        if (combo && editable) {
            // A small arrow tells the trader that the cell is a drop-down.
            const QPointF tip(option.rect.right() - 9, option.rect.center().y() + 3);
            const QPointF points[3] = {tip + QPointF(-4, -5), tip + QPointF(4, -5), tip};
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(theme->getColor("clr_param_table_label_text"));
            painter->drawPolygon(points, 3);
        }
        painter->restore();
    }

private:
    // Not owned: the table is this delegate's parent and deletes it.
    CMultiParamsTable* m_pTable;
};

CMultiParamsTable::CMultiParamsTable(QWidget* parent, bool showGrid)
    : QTableView(parent)
    , m_pModel(new QStandardItemModel(0, 2, this))
    , m_pChoiceDelegate(new CParamChoiceDelegate(this))
{
    setModel(m_pModel);
    setItemDelegate(m_pChoiceDelegate);
    setShowGrid(showGrid);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The value column fills what the label column leaves (fitValueColumn).
    // The header's own stretch of its last section would not go below a
    // minimum of its style, which a narrow value column beside a wide label
    // column is under: the column, its units, arrows and right border would
    // run past the table's edge.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical) {
        // Only the label column is acted on. fitValueColumn() resizes section 1, which emits this
        // same signal again.
        if (logical == 0)
            fitValueColumn();
    });
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(25);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // CurrentChanged opens the editor as soon as a value cell becomes current, so one click or an
    // arrow key is enough. Cells without the editable flag stay closed.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    CUiResource::instance()->applyFont(this, "fnt_default_normal_fix");
    setFocusPolicy(Qt::StrongFocus);
    // No frame: the grid lines are the border, so that the table's height is
    // exactly the sum of its rows.
    setFrameShape(QFrame::NoFrame);
    setProperty("kitTable", QString::fromLatin1("params"));
}

QModelIndex CMultiParamsTable::nextEditable(bool forward, bool fromEdge) const
{
    const int columns = m_pModel->columnCount();
    const int cells = m_pModel->rowCount() * columns;
    const QModelIndex current = fromEdge ? QModelIndex() : currentIndex();
    int at = current.isValid() ? current.row() * columns + current.column() : (forward ? -1 : cells);
    for (at += forward ? 1 : -1; at >= 0 && at < cells; at += forward ? 1 : -1) {
        const QModelIndex index = m_pModel->index(at / columns, at % columns);
        if (isRowHidden(index.row()) || isColumnHidden(index.column()))
            continue;
        const Qt::ItemFlags flags = index.flags();
        if ((flags & Qt::ItemIsEnabled) && (flags & Qt::ItemIsEditable))
            return index;
    }
    return QModelIndex();
}

QModelIndex CMultiParamsTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Without a current cell (the focus coming in) the view's own choice
    // stands: the first cell, which opens no editor by itself.
    if ((action == MoveNext || action == MovePrevious) && currentIndex().isValid()) {
        const QModelIndex next = nextEditable(action == MoveNext);
        // The current index again: the view then lets the key go and the focus
        // moves on to the next widget of the window.
        return next.isValid() ? next : currentIndex();
    }
    return QTableView::moveCursor(action, modifiers);
}

void CMultiParamsTable::focusInEvent(QFocusEvent* event)
{
    // Tab brings the trader to the first editable cell, Shift+Tab to the last.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        const QModelIndex target = nextEditable(reason == Qt::TabFocusReason, true);
        if (target.isValid() && target != currentIndex())
            setCurrentIndex(target);
    }
    QTableView::focusInEvent(event);
}

void CMultiParamsTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    if ((forward || hint == QAbstractItemDelegate::EditPreviousItem) && !nextEditable(forward).isValid()) {
        // Tab in the last cell (Shift+Tab in the first) ends the edit and
        // leaves the table.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        QAbstractScrollArea::focusNextPrevChild(forward);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void CMultiParamsTable::fitValueColumn()
{
    if (m_pModel->columnCount() < 2)
        return;
    // With a viewport of 240 and a label column of 90 the value column gets 150; a label column
    // wider than the viewport gives 0 rather than a negative width.
    const int width = std::max(0, viewport()->width() - columnWidth(0));
    // Resizing a section makes the view update its geometries, which leads back here. Skipping an
    // equal width ends that cycle.
    if (columnWidth(1) != width)
        horizontalHeader()->resizeSection(1, width);
}

// The view calls this when its size or layout changes, so the value column follows the table's
// width as well as the label column's.
void CMultiParamsTable::updateGeometries()
{
    QTableView::updateGeometries();
    fitValueColumn();
}

void CMultiParamsTable::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // The view draws grid lines right of and below each cell; close the box on
    // the left and at the top.
    if (!showGrid())
        return;
    QPainter painter(viewport());
    painter.setPen(CUiResource::instance()->getColor("clr_param_table_gridline"));
    painter.drawLine(0, 0, viewport()->width() - 1, 0);
    painter.drawLine(0, 0, 0, viewport()->height() - 1);
}

// The model and the shared delegate are QObject children of the table and are deleted with it.
CMultiParamsTable::~CMultiParamsTable() = default;

// Finds the first row with this id, so a second row under the same id cannot be reached by id. The
// pointer is into m_vecRows and does not survive an appendRow(), which may move the rows.
CMultiParamsTable::Row* CMultiParamsTable::rowById(int id)
{
    for (Row& row : m_vecRows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

const CMultiParamsTable::Row* CMultiParamsTable::rowById(int id) const
{
    return const_cast<CMultiParamsTable*>(this)->rowById(id);
}

// The result is also the model's row number, since both sides grow together in appendRow(). It is
// -1 for an unknown id.
int CMultiParamsTable::rowOfItem(int id) const
{
    for (size_t i = 0; i < m_vecRows.size(); ++i) {
        if (m_vecRows[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

// Takes a model row and returns 0 when there is no such row, so an item that really has id 0 looks
// the same to the caller.
int CMultiParamsTable::itemIdAt(int row) const
{
    return row >= 0 && row < static_cast<int>(m_vecRows.size()) ? m_vecRows[row].id : 0;
}

CMultiParamsTable::EKind CMultiParamsTable::itemKind(int id) const
{
    const Row* row = rowById(id);
    // An unknown id counts as a text row, which gives the delegate a harmless default to paint or
    // edit.
    return row ? row->kind : eKindText;
}

// Adds one entry to m_vecRows and one row to the model, which must stay in step because all
// lookups use one index for both. The value cell is still empty on return; each caller fills it
// through refreshValue() or storeNumber().
int CMultiParamsTable::appendRow(const Row& row, const QString& label)
{
    const int index = static_cast<int>(m_vecRows.size());
    // The state goes in before the model row, so whatever reacts to the insertion already finds
    // the row's id and kind.
    m_vecRows.push_back(row);
    auto* labelItem = new QStandardItem(label);
    // The label is neither selectable nor editable, so only the value cell takes part in selection
    // and editing.
    labelItem->setFlags(Qt::ItemIsEnabled);
    labelItem->setForeground(CUiResource::instance()->getColor("clr_param_table_label_text"));
    labelItem->setBackground(CUiResource::instance()->getColor("clr_param_table_label_bg"));
    auto* valueItem = new QStandardItem;
    valueItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    valueItem->setForeground(CUiResource::instance()->getColor("clr_param_table_text"));
    m_pModel->appendRow({labelItem, valueItem});
    // A row delegate takes precedence over the table's general one, which is how number rows get
    // their own editor and painting.
    if (row.numeric)
        setItemDelegateForRow(index, row.numeric);
    return index;
}

int CMultiParamsTable::addParamCell(int id, const QString& label, int valueType, double minimum, double maximum,
                                    double step, const QString& unit, const QVariant& initial, int)
{
    Row row;
    row.id = id;
    row.kind = eKindNumber;
    // Any value type other than QVariant::Int makes the cell a non-integer one.
    row.numeric = new CParamCellDelegate(valueType == QVariant::Int, minimum, maximum, step, unit, this);
    connect(row.numeric, &CParamCellDelegate::sigValueEdited, this,
            [this](int index, double value) { storeNumber(index, value); });
    const int index = appendRow(row, label);
    // This has to follow appendRow(), because storeNumber() needs the row to exist. The initial
    // value is normalized like an edited one; a variant that is not a number starts from 0.
    storeNumber(index, initial.toDouble());
    return index;
}

int CMultiParamsTable::addComboBox(int id, const QString& label, const QStringList& texts,
                                   const QVariantList& data, int current, bool,
                                   Qt::Alignment labelAlignment, Qt::Alignment valueAlignment)
{
    Row row;
    row.id = id;
    row.kind = eKindCombo;
    row.texts = texts;
    row.data = data;
    // An index outside the list falls back to the first entry, and an empty list gives -1: with
    // three texts, 5 becomes 0.
    row.current = current >= 0 && current < texts.size() ? current : (texts.isEmpty() ? -1 : 0);
    const int index = appendRow(row, label);
    m_pModel->item(index, 0)->setTextAlignment(labelAlignment);
    m_pModel->item(index, 1)->setTextAlignment(valueAlignment);
    refreshValue(index);
    return index;
}

int CMultiParamsTable::addTimePoint(int id, const QString& label, const QTime& initial)
{
    Row row;
    row.id = id;
    row.kind = eKindTime;
    // The time is kept as text, not as a QTime. An invalid initial time gives an empty text, so
    // the cell starts blank.
    row.freeText = initial.toString(kTimeFormat);
    const int index = appendRow(row, label);
    refreshValue(index);
    return index;
}

int CMultiParamsTable::addLineEdit(int id, const QString& label, const QString& text, bool,
                                   const QString& placeholder)
{
    Row row;
    row.id = id;
    row.kind = eKindText;
    row.freeText = text;
    row.placeholder = placeholder;
    const int index = appendRow(row, label);
    refreshValue(index);
    return index;
}

// Rebuilds the shown text from the row state and emits sigItemChanged, even if the text came out
// the same. A slot that writes to the same item unconditionally would therefore call itself again
// without end.
void CMultiParamsTable::refreshValue(int index)
{
    if (index < 0 || index >= static_cast<int>(m_vecRows.size()))
        return;
    const Row& row = m_vecRows[index];
    QStandardItem* item = m_pModel->item(index, 1);
    switch (row.kind) {
    case eKindNumber:
        // The text is always made from the number under eValueRole, never the other way round, so
        // rounding for display does not alter the stored value.
        item->setText(row.numeric->formatValue(item->data(eValueRole).toDouble()));
        break;
    case eKindCombo:
        item->setText(row.current >= 0 ? row.texts.value(row.current) : row.freeText);
        break;
    case eKindTime:
        item->setText(row.freeText);
        break;
    case eKindText:
        // The placeholder is only shown: itemText() and itemData() still return the empty text.
        item->setText(row.freeText.isEmpty() ? row.placeholder : row.freeText);
        break;
    }
    emit sigItemChanged(row.id);
}

// The single place where a number is written, so each stored value has passed the row's
// normalize(). An index of -1 or a row of another kind is ignored, which lets the setters pass on
// the result of rowOfItem() unchecked.
void CMultiParamsTable::storeNumber(int index, double value)
{
    if (index < 0 || index >= static_cast<int>(m_vecRows.size()) || !m_vecRows[index].numeric)
        return;
    m_pModel->item(index, 1)->setData(m_vecRows[index].numeric->normalize(value), eValueRole);
    refreshValue(index);
}

void CMultiParamsTable::setItemEditable(int id, bool editable)
{
    const int index = rowOfItem(id);
    if (index < 0)
        return;
    QStandardItem* item = m_pModel->item(index, 1);
    Qt::ItemFlags flags = item->flags();
    flags.setFlag(Qt::ItemIsEditable, editable);
    // Selectable goes with editable, so a locked cell cannot be selected either. The delegate also
    // reads the editable flag to choose the text colour and to leave out the arrow.
    flags.setFlag(Qt::ItemIsSelectable, editable);
    item->setFlags(flags);
}

bool CMultiParamsTable::isItemEditable(int id) const
{
    const int index = rowOfItem(id);
    return index >= 0 && (m_pModel->item(index, 1)->flags() & Qt::ItemIsEditable);
}

void CMultiParamsTable::setItemHidden(int id, bool hidden)
{
    const int index = rowOfItem(id);
    // A hidden row keeps its value and index; it can still be read and set by id.
    if (index >= 0)
        setRowHidden(index, hidden);
}

void CMultiParamsTable::setItemName(int id, const QString& label)
{
    const int index = rowOfItem(id);
    if (index >= 0)
        m_pModel->item(index, 0)->setText(label);
}

void CMultiParamsTable::setItemWarning(int id, const QString& text)
{
    const int index = rowOfItem(id);
    if (index < 0)
        return;
    // Both cells carry the warning, so that the tool tip appears over the label as well as the
    // value. An empty text takes the tip away.
    for (int column = 0; column < 2; ++column) {
        QStandardItem* item = m_pModel->item(index, column);
        item->setData(text, eWarningRole);
        item->setToolTip(text);
    }
}

QString CMultiParamsTable::itemWarning(int id) const
{
    const int index = rowOfItem(id);
    return index >= 0 ? m_pModel->item(index, 1)->data(eWarningRole).toString() : QString();
}

QString CMultiParamsTable::itemName(int id) const
{
    const int index = rowOfItem(id);
    return index >= 0 ? m_pModel->item(index, 0)->text() : QString();
}

void CMultiParamsTable::setItemTick(int id, const QString& unit, double tick)
{
    const int index = rowOfItem(id);
    if (index < 0 || !m_vecRows[index].numeric)
        return;
    // Only the shown text is made again here; the stored number stays as it was.
    m_vecRows[index].numeric->setTick(unit, tick);
    refreshValue(index);
}

void CMultiParamsTable::setItemUnit(int id, const QString& unit, double minimum, double maximum, double step, bool)
{
    const int index = rowOfItem(id);
    if (index < 0 || !m_vecRows[index].numeric)
        return;
    m_vecRows[index].numeric->setUnit(unit, minimum, maximum, step);
    // The stored number goes through normalize() again, because the new unit brings its own range
    // and step. Nothing here converts the number from the old unit to the new one.
    storeNumber(index, itemDouble(id));
}

// Makes a list entry the row's choice; an index outside the list changes nothing. Picking the
// current entry again still emits sigItemChanged but delivers no event. With entry 1 current,
// choosing 1 gives the signal alone, while choosing 2 gives both.
void CMultiParamsTable::selectEntry(Row& row, int index, bool deliver)
{
    if (index < 0 || index >= row.texts.size())
        return;
    const bool changed = row.current != index;
    row.current = index;
    // The chosen entry replaces any kept text from outside the list.
    row.freeText.clear();
    // The row is complete and shown before the event goes out, so a receiver that reads the item
    // back gets the new choice.
    refreshValue(rowOfItem(row.id));
    if (changed && deliver)
        CEventDeliverer::deliverFromControl(this, eEventComboChanged, row.id, index, row.texts.value(index), nullptr);
}

// Replaces the list without delivering a combo event; only sigItemChanged tells of it. The old
// choice is not looked up in the new list: `current` decides, or else the first entry, or -1 for
// an empty list.
void CMultiParamsTable::resetComboData(int id, const QStringList& texts, const QVariantList& data, int current)
{
    Row* row = rowById(id);
    if (!row || row->kind != eKindCombo)
        return;
    row->texts = texts;
    row->data = data;
    row->current = -1;
    row->freeText.clear();
    if (current >= 0 && current < texts.size())
        row->current = current;
    else if (!texts.isEmpty())
        row->current = 0;
    refreshValue(rowOfItem(id));
}

void CMultiParamsTable::setComboData(int id, const QVariant& data)
{
    Row* row = rowById(id);
    if (!row || row->kind != eKindCombo)
        return;
    // The first entry with equal data wins. If none matches, the row keeps its choice and nothing
    // is signalled.
    for (int i = 0; i < row->data.size(); ++i) {
        if (row->data[i] == data) {
            selectEntry(*row, i, true);
            return;
        }
    }
}

void CMultiParamsTable::setComboIndex(int id, int index)
{
    // No check of the kind is needed: other rows have no texts, so selectEntry() turns down any
    // index.
    if (Row* row = rowById(id))
        selectEntry(*row, index, true);
}

// Entry point for the delegate, which knows model rows rather than ids. The user's choice takes
// the same path as setComboIndex(), event included.
void CMultiParamsTable::applyChoice(int index, int entry)
{
    if (index >= 0 && index < static_cast<int>(m_vecRows.size()))
        selectEntry(m_vecRows[index], entry, true);
}

void CMultiParamsTable::applyText(int index, const QString& text)
{
    // Typed text goes through setItemText(), so it is parsed by the same rules as text set from
    // code.
    if (index >= 0 && index < static_cast<int>(m_vecRows.size()))
        setItemText(m_vecRows[index].id, text);
}

void CMultiParamsTable::setItemDouble(int id, double value)
{
    storeNumber(rowOfItem(id), value);
}

void CMultiParamsTable::setItemInt(int id, int value)
{
    storeNumber(rowOfItem(id), value);
}

// Reads the text according to the row's kind. Input that is not a valid number or time leaves the
// old value in place, without a signal; a drop-down or text row accepts any text.
void CMultiParamsTable::setItemText(int id, const QString& text)
{
    const int index = rowOfItem(id);
    if (index < 0)
        return;
    Row& row = m_vecRows[index];
    switch (row.kind) {
    case eKindNumber: {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (ok)
            storeNumber(index, value);
        return;
    }
    case eKindCombo: {
        const int entry = row.texts.indexOf(text);
        if (entry >= 0) {
            // A matching text counts as a real choice, so the combo event is delivered here too if
            // the entry changes.
            selectEntry(row, entry, true);
        } else {
            // Keep a stored text that the list does not offer (a sector removed
            // since), so that writing the row back does not lose it.
            row.current = -1;
            row.freeText = text;
            refreshValue(index);
        }
        return;
    }
    case eKindTime: {
        const QTime time = parseTime(text);
        if (time.isValid()) {
            // Stored in one form whatever was typed: "9:30" becomes "09:30:00".
            row.freeText = time.toString(kTimeFormat);
            refreshValue(index);
        }
        return;
    }
    case eKindText:
        row.freeText = text;
        refreshValue(index);
        return;
    }
}

// What comes back depends on the kind: the stored value of a number row, the entry index of a
// drop-down (-1 when it holds a kept text), and otherwise the text read as a number. A time such
// as "09:30:00" does not parse and gives 0, as does an unknown id.
double CMultiParamsTable::itemDouble(int id) const
{
    const int index = rowOfItem(id);
    if (index < 0)
        return 0.0;
    const Row& row = m_vecRows[index];
    if (row.kind == eKindNumber)
        return m_pModel->item(index, 1)->data(eValueRole).toDouble();
    if (row.kind == eKindCombo)
        return row.current;
    return row.freeText.toDouble();
}

int CMultiParamsTable::itemInt(int id) const
{
    // Rounds to the nearest integer with halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(itemDouble(id)));
}

QString CMultiParamsTable::itemText(int id) const
{
    const int index = rowOfItem(id);
    if (index < 0)
        return QString();
    const Row& row = m_vecRows[index];
    switch (row.kind) {
    case eKindNumber:
        // This is the text as formatted for display; itemDouble() gives the value behind it.
        return m_pModel->item(index, 1)->text();
    case eKindCombo:
        return row.current >= 0 ? row.texts.value(row.current) : row.freeText;
    default:
        return row.freeText;
    }
}

QVariant CMultiParamsTable::itemData(int id) const
{
    const int index = rowOfItem(id);
    if (index < 0)
        return QVariant();
    const Row& row = m_vecRows[index];
    // The data list may be shorter than the texts; value() then returns an invalid variant, the
    // same as for a row without a chosen entry.
    if (row.kind == eKindCombo)
        return row.current >= 0 ? row.data.value(row.current) : QVariant();
    if (row.kind == eKindNumber)
        return itemDouble(id);
    return row.freeText;
}

QStringList CMultiParamsTable::comboTexts(int id) const
{
    const Row* row = rowById(id);
    return row ? row->texts : QStringList();
}

CParamCellDelegate* CMultiParamsTable::cellDelegate(int id) const
{
    const Row* row = rowById(id);
    // Null for an unknown id and for rows that are not numbers, so callers must check.
    return row ? row->numeric : nullptr;
}

int CMultiParamsTable::rowCount() const
{
    return static_cast<int>(m_vecRows.size());
}

// The height that shows every visible row without scrolling, which matters because the scroll bars
// are switched off. Four rows of 25 pixels with one hidden give 75, as the frame width is 0.
int CMultiParamsTable::realHeight() const
{
    int height = 2 * frameWidth();
    for (int i = 0; i < rowCount(); ++i) {
        if (!isRowHidden(i))
            height += rowHeight(i);
    }
    return height;
}

bool CMultiParamsTable::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Labels are never edited; a click on one moves to the value cell instead.
    if (index.isValid() && index.column() == 0)
        return false;
    // The signal carries the model row, not the item id; itemIdAt() translates it.
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened)
        emit sigEditorOpened(index.row());
    return opened;
}
