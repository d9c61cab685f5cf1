// SPDX-License-Identifier: MIT
#include "hostapi/kit/tables/CStandardTable.h"

#include "hostapi/events/CEventDeliverer.h"
#include "hostapi/events/CTableEditNotice.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/theme/CUiResource.h"

#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// Serves both as the bottom margin taken from the view and as the height of the strip, in pixels.
const int kStatLineHeight = 24;

} // namespace

// The statistics line: one text per column, drawn under the column it
// belongs to and following the columns as they scroll and resize.
class CTableStatLine : public QWidget
{
public:
    // The texts are read through the pointer at each paint, not copied, so a changed text needs
    // just an update() to show.
    CTableStatLine(CStandardTable* table, const QMap<int, QString>* texts)
        : QWidget(table)
        , m_pTable(table)
        , m_pTexts(texts)
    {
        setObjectName("stat_line");
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        CUiResource* theme = CUiResource::instance();
        QPainter painter(this);
        painter.fillRect(rect(), theme->getColor("clr_param_table_label_bg"));
        painter.setPen(theme->getColor("clr_param_table_gridline"));
        painter.drawLine(0, 0, width(), 0);
        painter.setFont(theme->getFont("fnt_table_normal"));
        painter.setPen(theme->getColor("clr_accent"));
        QHeaderView* header = m_pTable->horizontalHeader();
        for (auto it = m_pTexts->constBegin(); it != m_pTexts->constEnd(); ++it) {
            if (it.value().isEmpty() || header->isSectionHidden(it.key()))
                continue;
            // The section's viewport position already has the scroll offset taken off, and the
            // strip starts at the viewport's left edge, so the x fits unchanged.
            const QRect cell(header->sectionViewportPosition(it.key()), 0, header->sectionSize(it.key()), height());
            painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignCenter, it.value());
        }
    }

private:
    CStandardTable* m_pTable;
    const QMap<int, QString>* m_pTexts;
};

CStandardTable::CStandardTable(int id, QWidget* parent, int menuFlags)
    : CBaseNormalTable(id, parent, menuFlags)
{
    // The strip is a widget of its own, so a change in the header does not repaint it; it is null
    // until the first text is set.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (m_pStatLine)
            m_pStatLine->update();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_pStatLine)
            m_pStatLine->update();
    });
    // edit() tests each trigger against this mask, so a single click or typing on a cell opens no
    // editor.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

CStandardTable::~CStandardTable() = default;

// Set the column count first: a column outside it is ignored. An edit running in this column is
// dropped before its editor changes.
void CStandardTable::setColumnEditor(int col, CLineEdit* editor)
{
    if (col < 0 || col >= columnCount())
        return;
    if (m_nEditCol == col)
        cancelEdit();
    if (!editor) {
        m_mapEditors.remove(col);
        return;
    }
    // As a child of the viewport the editor can take the cell's rectangle as its geometry
    // directly.
    editor->setParent(viewport());
    editor->hide();
    editor->installEventFilter(this);
    // The signal also fires once an edit is over, for instance when hiding the editor takes its
    // focus; the test for the active editor ignores that.
    connect(editor, &QLineEdit::editingFinished, this, [this, editor] {
        if (m_pActiveEditor == editor)
            commitEdit();
    });
    m_mapEditors.insert(col, editor);
}

CLineEdit* CStandardTable::columnEditor(int col) const
{
    // Null for a column without an editor and also for one whose editor has been deleted
    // elsewhere, since the map holds QPointers.
    return m_mapEditors.value(col).data();
}

void CStandardTable::setColumnEditable(int col, bool editable)
{
    if (col < 0 || col >= columnCount())
        return;
    m_mapEditable.insert(col, editable);
    if (!editable && m_nEditCol == col)
        cancelEdit();
}

bool CStandardTable::isColumnEditable(int col) const
{
    return m_mapEditable.value(col, false);
}

// `row` is a row id, not a display index. The column needs an editor, the editable mark and to be
// visible.
bool CStandardTable::editItem(int row, int col)
{
    CLineEdit* editor = columnEditor(col);
    if (!editor || !isColumnEditable(col) || !isColumnVisible(col) || rowIndex(row) < 0)
        return false;
    if (isEditing())
        commitEdit();
    flushPending();
    // Looked up again because the commit above delivers an event, and its handler may have removed
    // or moved rows.
    const int index = rowIndex(row);
    if (index < 0)
        return false;
    // Scrolling comes before cellRect below, which has to give the cell's final place.
    scrollTo(model()->index(index, col));
    m_nEditRow = row;
    m_nEditCol = col;
    m_strEditStart = itemText(row, col);
    m_pActiveEditor = editor;
    editor->setText(m_strEditStart);
    editor->selectAll();
    editor->setGeometry(cellRect(index, col));
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    return true;
}

bool CStandardTable::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The view's own path hands mouse events to the delegate first (a check
    // mark's click); the model makes no cell editable, so it opens nothing.
    if (event && (index.flags() & Qt::ItemIsUserCheckable) && CBaseNormalTable::edit(index, trigger, event))
        return true;
    // Qt's public edit(index) passes AllEditTriggers and no event, so it gets through this mask
    // and skips the delegate branch above.
    if (!index.isValid() || !(trigger & editTriggers()))
        return false;
    return editItem(rowID(index.row()), index.column());
}

void CStandardTable::commitEdit()
{
    if (!isEditing())
        return;
    const int row = m_nEditRow;
    const int col = m_nEditCol;
    CLineEdit* editor = m_pActiveEditor;
    m_nEditRow = m_nEditCol = -1;
    m_pActiveEditor = nullptr;
    if (!editor)
        return;
    const QString text = editor->text();
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    if (text == m_strEditStart)
        return;
    if (rowIndex(row) < 0)
        return;
    if (Cell* c = cell(row, col)) {
        // A number cell stays a number when the text is one.
        bool ok = false;
        if (c->kind == Cell::eLonglong) {
            const qint64 value = text.trimmed().toLongLong(&ok);
            if (ok)
                setItemLonglong(row, col, value, c->flags, true);
        } else if (c->kind == Cell::eDouble) {
            const double value = text.trimmed().toDouble(&ok);
            if (ok)
                setItemDouble(row, col, value, c->decimals, c->flags, true);
        }
        if (!ok)
            setItemText(row, col, text, true);
    } else {
        setItemText(row, col, text, true); // a row source takes the text as it keeps the cell
    }
    CTableEditNotice notice;
    notice.m_nRow = row;
    notice.m_nColumn = col;
    notice.m_strText = text;
    CEventDeliverer::deliverFromControl(this, eEventTableCellEdited, controlId(), col, text, &notice);
}

// Nothing is written to the cell while the editor is open, so dropping the edit means just hiding
// it. The state is cleared first for the same reason as in commitEdit.
void CStandardTable::cancelEdit()
{
    if (!isEditing())
        return;
    CLineEdit* editor = m_pActiveEditor;
    m_nEditRow = m_nEditCol = -1;
    m_pActiveEditor = nullptr;
    if (editor) {
        const bool hadFocus = editor->hasFocus();
        editor->hide();
        if (hadFocus)
            setFocus(Qt::OtherFocusReason);
    }
}

bool CStandardTable::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and leaving the cell commit whatever the editor holds. The line
    // edit itself reports neither while its validator calls the text
    // unfinished (an emptied number cell), which would leave the editor open
    // over the cell and the edit neither taken nor dropped.
    if (watched == m_pActiveEditor) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Consumed here, so that Escape does not travel on to a surrounding dialog and close
            // it.
            if (key == Qt::Key_Escape) {
                cancelEdit();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commitEdit();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut
                   && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // A popup (the editor's own context menu) takes the focus only
            // for a moment; the edit goes on.
            commitEdit();
        }
    }
    // A focus-out still reaches the editor, which needs it for its own state, even though the edit
    // has already been committed.
    return CBaseNormalTable::eventFilter(watched, event);
}

// Has to run while the row is still in place, because rowID(index) is compared with the edited
// row. A negative index cancels whichever row is being edited.
void CStandardTable::rowsRemoving(int index)
{
    if (isEditing() && (index < 0 || rowID(index) == m_nEditRow))
        cancelEdit();
}

void CStandardTable::layoutItemWidgets()
{
    CBaseNormalTable::layoutItemWidgets();
    if (isEditing() && m_pActiveEditor) {
        // The stored row id is turned into the present index on each pass, so the editor follows
        // its row when others come or go.
        const QRect rect = cellRect(rowIndex(m_nEditRow), m_nEditCol);
        if (rect.isEmpty())
            cancelEdit();
        else
            m_pActiveEditor->setGeometry(rect);
    }
    if (m_pStatLine)
        m_pStatLine->update();
}

void CStandardTable::setStatText(int col, const QString& text)
{
    if (col < 0 || col >= columnCount())
        return;
    const auto it = m_mapStatTexts.constFind(col);
    // The search for an entry tells a column without a text from one whose text is empty; an
    // unchanged text causes no repaint.
    if (m_pStatLine && it != m_mapStatTexts.constEnd() && it.value() == text)
        return;
    m_mapStatTexts.insert(col, text);
    if (!m_pStatLine) {
        m_pStatLine = new CTableStatLine(this, &m_mapStatTexts);
        // Reserves the margin and places the strip. The show() is needed because a child created
        // after its parent became visible stays hidden.
        updateGeometries();
        m_pStatLine->show();
    }
    m_pStatLine->update();
}

QString CStandardTable::statText(int col) const
{
    return m_mapStatTexts.value(col);
}

void CStandardTable::updateGeometries()
{
    CBaseNormalTable::updateGeometries();
    placeStatLine();
}

void CStandardTable::placeStatLine()
{
    // Changing the margins can resize the viewport and lead back here through updateGeometries;
    // the flag stops that recursion.
    if (!m_pStatLine || m_bPlacingStatLine)
        return;
    // QTableView::updateGeometries sets the view's margins for its headers;
    // the statistics line takes a strip below the rows on top of them.
    m_bPlacingStatLine = true;
    const QMargins margins = viewportMargins();
    if (margins.bottom() != kStatLineHeight)
        setViewportMargins(margins.left(), margins.top(), margins.right(), kStatLineHeight);
    // Read after the margin is set, so the area is already shortened. With top 20 and height 100,
    // bottom() is 119 and the strip starts at 120.
    const QRect area = viewport()->geometry();
    m_pStatLine->setGeometry(area.left(), area.bottom() + 1, area.width(), kStatLineHeight);
    m_bPlacingStatLine = false;
}
