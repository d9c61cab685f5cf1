// SPDX-License-Identifier: MIT
#include "hostapi/kit/tables/CBaseNormalTable.h"

#include "hostapi/events/CEventDeliverer.h"

#include "hostapi/kit/tables/CBaseNormalTableDelegate.h"
#include "hostapi/kit/tables/CBaseNormalTableModel.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>

using hostkit::u;

namespace {

const int kRowHeight = 24;
const int kDefaultColumnWidth = 80;

// With eFormatThousands 1234567 becomes "1,234,567", otherwise "1234567"; the C locale keeps this
// independent of the user's settings.
QString longlongText(qint64 value, int flags)
{
    if (flags & eFormatThousands) {
        QLocale locale(QLocale::C);
        // Qt's C locale omits group separators by default; resetting the options turns them on.
        locale.setNumberOptions(QLocale::DefaultNumberOptions);
        return locale.toString(value);
    }
    return QString::number(value);
}

// NaN differs from itself, so without the second test writing NaN over NaN would count as a change
// each time.
bool sameDouble(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

qint64 CBaseNormalTable::IRowSource::sourceLonglong(int row, int col) const
{
    bool ok = false;
    const qint64 value = sourceText(row, col).trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

double CBaseNormalTable::IRowSource::sourceDouble(int row, int col) const
{
    bool ok = false;
    const double value = sourceText(row, col).trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

void CBaseNormalTable::IRowSource::sourceSetChecked(int, int, bool)
{
}

void CBaseNormalTable::IRowSource::sourceSetText(int, int, const QString&)
{
}

void CBaseNormalTable::IRowSource::sourceSetLonglong(int, int, qint64)
{
}

void CBaseNormalTable::IRowSource::sourceSetDouble(int, int, double)
{
}

CBaseNormalTable::CBaseNormalTable(int id, QWidget* parent, int menuFlags)
    : QTableView(parent)
    , m_nId(id)
    , m_nFlags(menuFlags)
    , m_pModel(new CBaseNormalTableModel(*this, this))
    , m_pFlushTimer(new QTimer(this))
{
    // Single shot with interval 0: the work runs once when control returns to the event loop,
    // after the caller has finished its whole series of changes.
    m_pFlushTimer->setSingleShot(true);
    m_pFlushTimer->setInterval(0);

    connect(m_pFlushTimer, &QTimer::timeout, this, &CBaseNormalTable::flushPending);
    // Moving or resizing a section shifts the cells under the item widgets, which the view does
    // not move by itself.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { scheduleLayout(); });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { scheduleLayout(); });

    setModel(m_pModel);
    applyListLook(*this);
    setFocusPolicy(Qt::StrongFocus);
    horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    horizontalHeader()->setSectionsClickable(false);
}

// Needs nothing from this class's store, so it can give a plain QTableView the same look.
void CBaseNormalTable::applyListLook(QTableView& view)
{
    view.setItemDelegate(new CBaseNormalTableDelegate(&view));
    // A dynamic property, which a style sheet can select on.
    view.setProperty("kitTable", QString::fromLatin1("list"));
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setWordWrap(false);
    view.setAlternatingRowColors(true);
    view.setShowGrid(false);
    QHeaderView* rows = view.verticalHeader();
    rows->hide();
    // Fixed mode, with the default and minimum both at kRowHeight, keeps the rows at one height.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setMinimumSectionSize(kRowHeight);
    QHeaderView* header = view.horizontalHeader();
    header->setMinimumSectionSize(20);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    header->setFixedHeight(kRowHeight);
}

CBaseNormalTable::~CBaseNormalTable()
{
    // The item widgets are children of the viewport and go with it; the
    // pointers in the cells are guarded.
}

// Rebuilds the cell store for the new width, keeping the contents of the columns that remain and
// deleting the widgets of those that go. The cells lie row by row in one vector, so every row
// moves: from 3 to 2 columns, row 4 column 1 goes from position 13 to 9.
void CBaseNormalTable::setColumnCount(int count)
{
    count = std::max(0, count);
    if (count == m_nColumnCount)
        return;
    // The old m_nColumnCount must stay in force until the swap below, because cellAt reads the old
    // layout during the copy.
    m_pModel->beginReset();
    std::vector<Cell> cells(m_vecRows.size() * static_cast<size_t>(count));
    for (size_t index = 0; index < m_vecRows.size(); ++index) {
        for (int col = 0; col < std::min(count, m_nColumnCount); ++col)
            cells[index * static_cast<size_t>(count) + static_cast<size_t>(col)] =
                cellAt(static_cast<int>(index), col);
        Row& row = m_vecRows[index];
        // m_nWidgetRows counts rows with at least one slot, so it drops only for a row that had
        // widgets and has lost the last one.
        const bool hadWidgets = !row.widgets.empty();
        for (WidgetSlot& slot : row.widgets) {
            if (slot.col >= count && slot.widget)
                delete slot.widget.data();
        }
        row.widgets.erase(std::remove_if(row.widgets.begin(), row.widgets.end(),
                                         [count](const WidgetSlot& slot) { return slot.col >= count; }),
                          row.widgets.end());
        if (hadWidgets && row.widgets.empty())
            --m_nWidgetRows;
    }
    m_vecCells.swap(cells);
    m_nColumnCount = count;
    m_vecHeaders.resize(static_cast<size_t>(count));
    // Columns that are new start at the default width; the remaining ones keep what setColumnWidth
    // recorded.
    m_vecDefaultWidths.resize(static_cast<size_t>(count), kDefaultColumnWidth);
    m_pModel->endReset();
    scheduleLayout();
}

int CBaseNormalTable::columnCount() const
{
    return m_nColumnCount;
}

void CBaseNormalTable::setColumnHeader(int col, const QString& text)
{
    if (col < 0 || col >= m_nColumnCount)
        return;
    m_vecHeaders[static_cast<size_t>(col)] = text;
    m_pModel->headerChanged(col);
}

QString CBaseNormalTable::columnHeader(int col) const
{
    return col >= 0 && col < m_nColumnCount ? m_vecHeaders[static_cast<size_t>(col)] : QString();
}

// Also records the width as the one that the menu's reset entry restores; dragging a section does
// not change that record.
void CBaseNormalTable::setColumnWidth(int col, int width)
{
    if (col < 0 || col >= m_nColumnCount)
        return;
    m_vecDefaultWidths[static_cast<size_t>(col)] = width;
    QTableView::setColumnWidth(col, width);
}

void CBaseNormalTable::setColumnVisible(int col, bool visible)
{
    if (col < 0 || col >= m_nColumnCount || isColumnHidden(col) == !visible)
        return;
    setColumnHidden(col, !visible);
    scheduleLayout();
}

bool CBaseNormalTable::isColumnVisible(int col) const
{
    return col >= 0 && col < m_nColumnCount && !isColumnHidden(col);
}

void CBaseNormalTable::setRowSource(IRowSource* source)
{
    if (source == m_pSource)
        return;
    clear();
    m_pSource = source;
    sourceReset();
}

void CBaseNormalTable::sourceRowsChanged(int first, int last)
{
    // Rows not published yet are shown whole by the insert that publishes them.
    last = std::min(last, m_nPublishedRows - 1);
    if (!m_pSource || first < 0 || last < first)
        return;
    for (int index : {first, last})
        markChanged(index, 0);
}

void CBaseNormalTable::sourceRowsAppended()
{
    if (m_pSource)
        scheduleLayout();
}

void CBaseNormalTable::sourceReset()
{
    rowsRemoving(-1);
    m_pModel->beginReset();
    m_nPublishedRows = m_pSource ? m_pSource->sourceRowCount() : 0;
    m_nDirtyFirst = m_nDirtyLast = -1;
    m_pModel->endReset();
    scheduleLayout();
}

void CBaseNormalTable::clear()
{
    if (m_pSource) {
        sourceReset();
        return;
    }
    rowsRemoving(-1);
    if (m_nPublishedRows > 0) {
        m_pModel->beginRemove(0, m_nPublishedRows - 1);
        m_nPublishedRows = 0;
        m_pModel->endRemove();
    }
    if (m_nWidgetRows > 0) {
        m_vecSpareWidgets.reserve(m_vecSpareWidgets.size() + m_vecRows.size());
        for (Row& row : m_vecRows) {
            for (WidgetSlot& slot : row.widgets) {
                if (!slot.widget)
                    continue;
                slot.widget->hide();
                m_vecSpareWidgets.push_back(slot.widget);
            }
        }
        scheduleLayout(); // the next turn deletes the spares nobody took
    }
    m_vecRows.clear();
    m_vecCells.clear();
    m_vecShownWidgets.clear();
    m_nWidgetRows = 0;
    m_nNextRowId = 0;
    m_nDirtyFirst = m_nDirtyLast = -1;
}

int CBaseNormalTable::appendRow()
{
    if (m_pSource)
        return -1; // the source's owner adds its rows
    Row row;
    row.id = m_nNextRowId++;
    m_vecRows.push_back(std::move(row));
    m_vecCells.resize(m_vecCells.size() + static_cast<size_t>(m_nColumnCount));
    scheduleLayout();
    return m_vecRows.back().id;
}

void CBaseNormalTable::reserveRows(int count)
{
    if (count <= 0 || m_pSource)
        return;
    m_vecRows.reserve(m_vecRows.size() + static_cast<size_t>(count));
    m_vecCells.reserve(m_vecCells.size() + static_cast<size_t>(count) * static_cast<size_t>(m_nColumnCount));
}

void CBaseNormalTable::removeRow(int row)
{
    const int index = rowIndex(row);
    if (index < 0 || m_pSource)
        return;
    rowsRemoving(index);
    deleteWidgets(m_vecRows[static_cast<size_t>(index)]);
    const auto eraseRow = [this, index] {
        m_vecRows.erase(m_vecRows.begin() + index);
        const auto first = m_vecCells.begin() + static_cast<std::ptrdiff_t>(index) * m_nColumnCount;
        m_vecCells.erase(first, first + m_nColumnCount);
    };
    if (index < m_nPublishedRows) {
        m_pModel->beginRemove(index, index);
        eraseRow();
        --m_nPublishedRows;
        m_pModel->endRemove();
    } else {
        eraseRow();
    }
    if (m_nDirtyFirst >= 0) {
        m_nDirtyFirst = std::min(m_nDirtyFirst, index);
        m_nDirtyLast = m_nPublishedRows - 1;
        if (m_nDirtyLast < m_nDirtyFirst)
            m_nDirtyFirst = m_nDirtyLast = -1;
    }
    scheduleLayout();
}

int CBaseNormalTable::rowCount() const
{
    return m_pSource ? m_pSource->sourceRowCount() : static_cast<int>(m_vecRows.size());
}

int CBaseNormalTable::rowID(int index) const
{
    if (index < 0 || index >= rowCount())
        return -1;
    return m_pSource ? index : m_vecRows[static_cast<size_t>(index)].id;
}

int CBaseNormalTable::rowIndex(int row) const
{
    if (m_pSource)
        return row >= 0 && row < rowCount() ? row : -1;
    // Until a row is removed, a row id is its index.
    if (row >= 0 && row < rowCount() && m_vecRows[static_cast<size_t>(row)].id == row)
        return row;
    // Row ids only grow, so the store stays ordered by id.
    const auto it = std::lower_bound(m_vecRows.begin(), m_vecRows.end(), row,
                                     [](const Row& r, int id) { return r.id < id; });
    if (it == m_vecRows.end() || it->id != row)
        return -1;
    return static_cast<int>(it - m_vecRows.begin());
}

// Returns the row id, or -1 without a selection.
int CBaseNormalTable::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    return rowID(rows.first().row());
}

// Selects the row with this id and scrolls to it; an unknown id clears the selection.
void CBaseNormalTable::setSelectedRow(int row)
{
    // A row appended in this turn has no model index yet, so it could not be selected without
    // publishing first.
    publishRows();
    const int index = rowIndex(row);
    if (index < 0) {
        clearSelection();
        return;
    }
    QTableView::selectRow(index);
    scrollTo(m_pModel->index(index, 0));
}

CBaseNormalTable::Cell* CBaseNormalTable::cell(int row, int col)
{
    if (col < 0 || col >= m_nColumnCount || m_pSource)
        return nullptr;
    const int index = rowIndex(row);
    return index < 0 ? nullptr : &cellAt(index, col);
}

const CBaseNormalTable::Cell* CBaseNormalTable::cell(int row, int col) const
{
    return const_cast<CBaseNormalTable*>(this)->cell(row, col);
}

QString CBaseNormalTable::cellText(const Cell& cell)
{
    switch (cell.kind) {
    case Cell::eLonglong:
        return longlongText(cell.nValue, cell.flags);
    case Cell::eDouble:
        return formatDoubleNumber(cell.dValue, cell.decimals, cell.flags, false, u("非法值"));
    case Cell::eText:
        break;
    }
    return QString::fromUtf8(cell.utf8.data(), static_cast<int>(cell.utf8.size()));
}

QString CBaseNormalTable::itemText(int row, int col) const
{
    if (m_pSource)
        return rowIndex(row) >= 0 && col >= 0 && col < m_nColumnCount ? m_pSource->sourceText(row, col) : QString();
    const Cell* c = cell(row, col);
    return c ? cellText(*c) : QString();
}

qint64 CBaseNormalTable::itemLonglong(int row, int col) const
{
    if (m_pSource)
        return rowIndex(row) >= 0 && col >= 0 && col < m_nColumnCount ? m_pSource->sourceLonglong(row, col) : 0;
    const Cell* c = cell(row, col);
    if (!c)
        return 0;
    switch (c->kind) {
    case Cell::eLonglong:
        return c->nValue;
    case Cell::eDouble:
        return std::isfinite(c->dValue) ? static_cast<qint64>(c->dValue) : 0;
    case Cell::eText:
        break;
    }
    bool ok = false;
    const qint64 value = QString::fromUtf8(c->utf8.data(), static_cast<int>(c->utf8.size())).trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

double CBaseNormalTable::itemDouble(int row, int col) const
{
    if (m_pSource)
        return rowIndex(row) >= 0 && col >= 0 && col < m_nColumnCount ? m_pSource->sourceDouble(row, col) : 0.0;
    const Cell* c = cell(row, col);
    if (!c)
        return 0.0;
    switch (c->kind) {
    case Cell::eLonglong:
        return static_cast<double>(c->nValue);
    case Cell::eDouble:
        return c->dValue;
    case Cell::eText:
        break;
    }
    bool ok = false;
    const double value = QString::fromUtf8(c->utf8.data(), static_cast<int>(c->utf8.size())).trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

void CBaseNormalTable::setItemText(int row, int col, const QString& text, bool refresh)
{
    if (m_pSource) {
        const int index = rowIndex(row);
        if (index < 0 || col < 0 || col >= m_nColumnCount)
            return;
        m_pSource->sourceSetText(row, col, text);
        if (refresh)
            markChanged(index, col);
        return;
    }
    setItemText(row, col, qsToS(text), refresh);
}

void CBaseNormalTable::setItemText(int row, int col, const std::string& text, bool refresh)
{
    if (m_pSource) {
        setItemText(row, col, sToQs(text), refresh);
        return;
    }
    const int index = rowIndex(row);
    if (index < 0 || col < 0 || col >= m_nColumnCount)
        return;
    Cell& c = cellAt(index, col);
    if (c.kind == Cell::eText && c.utf8.equals(text))
        return;
    c.kind = Cell::eText;
    c.utf8.assign(text);
    if (refresh)
        markChanged(index, col);
}

void CBaseNormalTable::setItemLonglong(int row, int col, qint64 value, int flags, bool refresh)
{
    const int index = rowIndex(row);
    if (index < 0 || col < 0 || col >= m_nColumnCount)
        return;
    if (m_pSource) {
        m_pSource->sourceSetLonglong(row, col, value);
        if (refresh)
            markChanged(index, col);
        return;
    }
    Cell& c = cellAt(index, col);
    if (c.kind == Cell::eLonglong && c.nValue == value && c.flags == flags)
        return;
    c.kind = Cell::eLonglong;
    c.nValue = value;
    c.flags = static_cast<unsigned char>(flags);
    c.utf8.clear();
    if (refresh)
        markChanged(index, col);
}

void CBaseNormalTable::setItemDouble(int row, int col, double value, int decimals, int flags, bool refresh)
{
    const int index = rowIndex(row);
    if (index < 0 || col < 0 || col >= m_nColumnCount)
        return;
    if (m_pSource) {
        m_pSource->sourceSetDouble(row, col, value);
        if (refresh)
            markChanged(index, col);
        return;
    }
    Cell& c = cellAt(index, col);
    if (c.kind == Cell::eDouble && sameDouble(c.dValue, value) && c.decimals == decimals && c.flags == flags)
        return;
    c.kind = Cell::eDouble;
    c.dValue = value;
    c.decimals = static_cast<short>(decimals);
    c.flags = static_cast<unsigned char>(flags);
    c.utf8.clear();
    if (refresh)
        markChanged(index, col);
}

void CBaseNormalTable::setItemWidget(int row, int col, QWidget* widget, int alignment, bool refresh)
{
    const int index = rowIndex(row);
    if (index < 0 || col < 0 || col >= m_nColumnCount || m_pSource)
        return;
    Row& r = m_vecRows[static_cast<size_t>(index)];
    auto slot = std::find_if(r.widgets.begin(), r.widgets.end(), [col](const WidgetSlot& w) { return w.col == col; });
    if (slot != r.widgets.end() && slot->widget == widget) {
        slot->alignment = alignment;
        if (refresh)
            scheduleLayout();
        return;
    }
    if (slot != r.widgets.end()) {
        if (slot->widget)
            delete slot->widget.data();
        r.widgets.erase(slot);
        if (r.widgets.empty())
            --m_nWidgetRows;
    }
    if (widget) {
        // Unchecking a button that has no group makes Qt look through all its
        // siblings for an exclusive one: with a check box in every row that
        // is a search of the whole table per click. A group of its own (not
        // exclusive) answers at once.
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (button && !button->group()) {
            auto* group = new QButtonGroup(button);
            group->setExclusive(false);
            group->addButton(button, 0);
        }
        // Not shown here: layoutItemWidgets shows it when its row is in view.
        if (widget->parentWidget() != viewport())
            widget->setParent(viewport());
        else
            widget->hide();
        if (r.widgets.empty())
            ++m_nWidgetRows;
        r.widgets.push_back({col, alignment, widget});
    }
    scheduleLayout();
}

QWidget* CBaseNormalTable::itemWidget(int row, int col) const
{
    const int index = rowIndex(row);
    if (index < 0 || m_pSource)
        return nullptr;
    for (const WidgetSlot& slot : m_vecRows[static_cast<size_t>(index)].widgets) {
        if (slot.col == col)
            return slot.widget.data();
    }
    return nullptr;
}

void CBaseNormalTable::setItemChecked(int row, int col, bool checked, bool refresh)
{
    const int index = rowIndex(row);
    if (index < 0 || col < 0 || col >= m_nColumnCount)
        return;
    if (m_pSource) {
        if (m_pSource->sourceCheckState(row, col) == (checked ? Qt::Checked : Qt::Unchecked))
            return;
        m_pSource->sourceSetChecked(row, col, checked);
        if (refresh)
            markChanged(index, col);
        return;
    }
    Cell& c = cellAt(index, col);
    const signed char state = checked ? Qt::Checked : Qt::Unchecked;
    if (c.check == state)
        return;
    c.check = state;
    if (refresh)
        markChanged(index, col);
}

bool CBaseNormalTable::hasItemCheck(int row, int col) const
{
    if (m_pSource)
        return rowIndex(row) >= 0 && col >= 0 && col < m_nColumnCount && m_pSource->sourceCheckState(row, col) >= 0;
    const Cell* c = cell(row, col);
    return c && c->check != Cell::eNoMark;
}

bool CBaseNormalTable::itemChecked(int row, int col) const
{
    if (m_pSource)
        return rowIndex(row) >= 0 && col >= 0 && col < m_nColumnCount
               && m_pSource->sourceCheckState(row, col) == Qt::Checked;
    const Cell* c = cell(row, col);
    return c && c->check == Qt::Checked;
}

// The event id of a toggled mark is this base plus the row id: base 1000 and row 7 give 1007.
// Without a base it is the row id alone.
void CBaseNormalTable::setColumnCheckIdBase(int col, int base)
{
    m_mapCheckIdBases[col] = base;
}

// Columns are checkable unless they are in the locked set. Locking stops toggleItemCheck only;
// setItemChecked still works.
void CBaseNormalTable::setColumnCheckable(int col, bool checkable)
{
    const bool changed = checkable ? m_setLockedCheckColumns.erase(col) > 0
                                   : m_setLockedCheckColumns.insert(col).second;
    if (changed)
        viewport()->update(); // the marks are drawn disabled, or enabled again
}

bool CBaseNormalTable::isColumnCheckable(int col) const
{
    return !m_setLockedCheckColumns.count(col);
}

// Flips the mark and reports it with its new state, 1 or 0. Returns false, without an event, if
// the cell has no mark or its column is locked.
bool CBaseNormalTable::toggleItemCheck(int row, int col)
{
    if (!hasItemCheck(row, col) || !isColumnCheckable(col))
        return false;
    const bool checked = !itemChecked(row, col);
    // The new state is stored before the event goes out, so a receiver that asks itemChecked gets
    // the new value.
    setItemChecked(row, col, checked, true);
    const auto base = m_mapCheckIdBases.find(col);
    const int id = (base == m_mapCheckIdBases.end() ? 0 : base->second) + row;
    CEventDeliverer::deliverFromControl(this, eEventCheckToggled, id, checked ? 1 : 0, QString(), nullptr);
    return true;
}

void CBaseNormalTable::keyPressEvent(QKeyEvent* event)
{
    // Space toggles the row's mark, as it toggles a focused check box; a row
    // has at most one mark in practice (the first is taken).
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) && event->modifiers() == Qt::NoModifier
        && currentIndex().isValid()) {
        // The view knows the current row by index, but the check methods take ids.
        const int row = rowID(currentIndex().row());
        for (int col = 0; col < m_nColumnCount; ++col) {
            if (hasItemCheck(row, col)) {
                // The key is used up even if the column is locked and nothing toggles; later
                // columns are not tried.
                toggleItemCheck(row, col);
                event->accept();
                return;
            }
        }
    }
    QTableView::keyPressEvent(event);
}

// Hands out a widget left over from clear(), or null if none fits. It is off the spare list then,
// so the next flush does not delete it; the caller has to place it with setItemWidget.
QWidget* CBaseNormalTable::takeSpareWidget(const QMetaObject& type)
{
    while (!m_vecSpareWidgets.empty()) {
        QPointer<QWidget> spare = m_vecSpareWidgets.back();
        if (spare && !spare->metaObject()->inherits(&type))
            return nullptr; // the spares are of one kind in practice; keep them for their own kind
        m_vecSpareWidgets.pop_back();
        if (spare)
            return spare.data();
    }
    return nullptr;
}

void CBaseNormalTable::dropSpareWidgets()
{
    // The list is emptied before the widgets are deleted, so nothing reached from a destructor
    // sees it half processed.
    std::vector<QPointer<QWidget>> spares;
    spares.swap(m_vecSpareWidgets);
    for (const QPointer<QWidget>& spare : spares)
        delete spare.data();
}

void CBaseNormalTable::deleteWidgets(Row& row)
{
    if (row.widgets.empty())
        return;
    for (WidgetSlot& slot : row.widgets) {
        if (slot.widget)
            delete slot.widget.data();
    }
    row.widgets.clear();
    --m_nWidgetRows;
}

// Widens one range of indexes instead of listing cells: changes in rows 3 and 40 are reported
// together as 3 to 40.
void CBaseNormalTable::markChanged(int index, int col)
{
    Q_UNUSED(col);
    if (index >= m_nPublishedRows)
        return; // the insert that publishes the row shows it
    if (m_nDirtyFirst < 0) {
        m_nDirtyFirst = m_nDirtyLast = index;
    } else {
        m_nDirtyFirst = std::min(m_nDirtyFirst, index);
        m_nDirtyLast = std::max(m_nDirtyLast, index);
    }
    scheduleLayout();
}

// A running timer is left alone, so many calls in one turn lead to a single flush.
void CBaseNormalTable::scheduleLayout()
{
    if (!m_pFlushTimer->isActive())
        m_pFlushTimer->start();
}

// The order matters: new rows are published before the layout, which asks the view for row
// positions and so needs it to know them.
void CBaseNormalTable::flushPending()
{
    // Stopped first, so that a change made during the steps below can start the timer again for
    // another pass.
    m_pFlushTimer->stop();
    dropSpareWidgets();
    publishRows();
    flushChanges();
    layoutItemWidgets();
}

// Announces all waiting rows as one insert: with 5 published and 8 stored, rows 5 to 7. Does
// nothing when the view is up to date.
void CBaseNormalTable::publishRows()
{
    const int count = rowCount();
    if (count > m_nPublishedRows) {
        m_pModel->beginInsert(m_nPublishedRows, count - 1);
        m_nPublishedRows = count;
        m_pModel->endInsert();
    }
}

void CBaseNormalTable::flushChanges()
{
    if (m_nDirtyFirst < 0)
        return;
    const int first = m_nDirtyFirst;
    const int last = std::min(m_nDirtyLast, m_nPublishedRows - 1);
    // Reset before the notice goes out, so that a change marked in response to it is kept for the
    // next flush.
    m_nDirtyFirst = m_nDirtyLast = -1;
    if (first <= last && m_nColumnCount > 0)
        m_pModel->cellsChanged(first, last);
}

// Empty for an unpublished row or a hidden column, which layoutItemWidgets takes as nothing to
// show.
QRect CBaseNormalTable::cellRect(int index, int col) const
{
    if (index < 0 || index >= m_nPublishedRows || isColumnHidden(col))
        return QRect();
    return QRect(columnViewportPosition(col), rowViewportPosition(index), columnWidth(col), rowHeight(index));
}

// Places and shows the widgets of the rows in view, then hides those shown last time that no
// longer belong there. While the table is hidden or has no widgets, the new list stays empty and
// all earlier ones are hidden.
void CBaseNormalTable::layoutItemWidgets()
{
    std::vector<QPointer<QWidget>> shown;
    if (isVisible() && m_nWidgetRows > 0 && m_nPublishedRows > 0) {
        const int first = rowAt(0);
        int last = rowAt(viewport()->height() - 1);
        // No row at the bottom edge means the rows end above it, so the last published row is the
        // limit.
        if (last < 0)
            last = m_nPublishedRows - 1;
        for (int index = std::max(first, 0); first >= 0 && index <= last; ++index) {
            for (WidgetSlot& slot : m_vecRows[static_cast<size_t>(index)].widgets) {
                if (!slot.widget)
                    continue;
                const QRect rect = cellRect(index, slot.col);
                if (rect.isEmpty())
                    continue;
                QRect target = rect;
                // Alignment 0 fills the cell. Otherwise the size hint is used, cut to the cell: a
                // hint of 100 by 20 in a cell of 80 by 24 gives 80 by 20.
                if (slot.alignment != 0) {
                    const QSize size = slot.widget->sizeHint().boundedTo(rect.size());
                    target = QStyle::alignedRect(layoutDirection(), Qt::Alignment(slot.alignment), size, rect);
                }
                if (slot.widget->geometry() != target)
                    slot.widget->setGeometry(target);
                if (slot.widget->isHidden())
                    slot.widget->show();
                shown.push_back(slot.widget);
            }
        }
    }
    for (const QPointer<QWidget>& widget : m_vecShownWidgets) {
        if (widget && std::find(shown.begin(), shown.end(), widget) == shown.end())
            widget->hide();
    }
    m_vecShownWidgets.swap(shown);
}

// Called before anything is removed, with the index of the row, or -1 when clear() removes them
// all. Does nothing here.
void CBaseNormalTable::rowsRemoving(int)
{
}

void CBaseNormalTable::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Placed at once so that the widgets move with the rows they belong to.
    layoutItemWidgets();
}

void CBaseNormalTable::updateGeometries()
{
    // A table being built lays its headers out once, when it is shown (a
    // panel sets up its columns one call at a time).
    if (!isVisible()) {
        m_bGeometriesPending = true;
        return;
    }
    m_bGeometriesPending = false;
    QTableView::updateGeometries();
    scheduleLayout();
}

void CBaseNormalTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    scheduleLayout();
}

void CBaseNormalTable::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    if (m_bGeometriesPending)
        updateGeometries();
    scheduleLayout();
}

QString CBaseNormalTable::rowText(int index) const
{
    QStringList texts;
    if (m_pSource) {
        for (int col = 0; col < m_nColumnCount; ++col) {
            if (!isColumnHidden(col) && m_pSource->sourceCheckState(index, col) < 0)
                texts << m_pSource->sourceText(index, col);
        }
        return texts.join('\t');
    }
    const Row& row = m_vecRows[static_cast<size_t>(index)];
    for (int col = 0; col < m_nColumnCount; ++col) {
        const bool hasWidget = std::any_of(row.widgets.begin(), row.widgets.end(),
                                           [col](const WidgetSlot& slot) { return slot.col == col; });
        const bool hasMark = cellAt(index, col).check != Cell::eNoMark;
        if (!isColumnHidden(col) && !hasWidget && !hasMark)
            texts << cellText(cellAt(index, col));
    }
    return texts.join('\t');
}

void CBaseNormalTable::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex at = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    QMenu menu(this);
    if ((m_nFlags & eMenuCopyCell) && at.isValid()) {
        menu.addAction(u("复制"), this, [this, at] {
            QApplication::clipboard()->setText(storeCellText(at.row(), at.column()));
        });
    }
    if ((m_nFlags & eMenuCopyRow) && at.isValid()) {
        menu.addAction(u("复制整行"), this,
                       [this, at] { QApplication::clipboard()->setText(rowText(at.row())); });
    }
    if ((m_nFlags & eMenuCopyAll) && m_nPublishedRows > 0) {
        menu.addAction(u("复制全部"), this, [this] {
            QStringList lines;
            for (int index = 0; index < m_nPublishedRows; ++index)
                lines << rowText(index);
            QApplication::clipboard()->setText(lines.join('\n'));
        });
    }
    if (m_nFlags & eMenuAutoFitColumns)
        menu.addAction(u("自适应列宽"), this, [this] { resizeColumnsToContents(); });
    if (m_nFlags & eMenuResetColumns) {
        menu.addAction(u("恢复默认列宽"), this, [this] {
            for (int col = 0; col < m_nColumnCount; ++col)
                QTableView::setColumnWidth(col, m_vecDefaultWidths[static_cast<size_t>(col)]);
        });
    }
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
    event->accept();
}
