// SPDX-License-Identifier: MIT
#include "hostapi/kit/panels/CFormulaParamVisualizeWidget.h"

#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"

#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using hostkit::u;

namespace {

// Stands in for a missing bound: the lowest minimum, the highest maximum and the highest step the
// editors accept.
const double kLimit = 1e12;
const int kMaxDecimals = 6;

// Decimals needed to show `value` exactly (up to kMaxDecimals).
int decimalsOf(double value)
{
    // Zero needs no decimals and NaN or infinity has none to give, so such a number never widens
    // its row.
    if (value == 0 || !std::isfinite(value))
        return 0;
    // The sign is dropped, so -0.05 asks for as many decimals as 0.05.
    return std::min(kMaxDecimals, priceTick2Precision(std::fabs(value)));
}

// The neediest number decides for the whole row: value 5, minimum 0, maximum 10 and step 0.25 give
// two decimals, so the value reads 5.00.
int rowDecimals(const CFormulaParam& param)
{
    return std::max({decimalsOf(param.m_dValue), decimalsOf(param.m_dMin), decimalsOf(param.m_dMax),
                     decimalsOf(param.m_dStep)});
}

QString formatNumber(double value, int decimals)
{
    return formatDoubleNumber(value, decimals, eFormatNoFlags, false, QString());
}

double cellNumber(const QModelIndex& index, int column)
{
    // Reads the stored number rather than the displayed text, which may be rounded; a cell without
    // a number counts as 0.
    return index.sibling(index.row(), column).data(CFormulaParamVisualizeWidget::eNumberRole).toDouble();
}

// Edits one numeric cell with a spin box. The value stays within the row's
// minimum and maximum, the minimum below the maximum and the step positive,
// so no edit can leave a parameter outside its own bounds.
class CParamNumberDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* spin = new QDoubleSpinBox(parent);
        spin->setFrame(false);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The limits are taken from the row as it stands when the editor opens.
        const double step = cellNumber(index, CFormulaParamVisualizeWidget::eColStep);
        const double minimum = cellNumber(index, CFormulaParamVisualizeWidget::eColMin);
        const double maximum = cellNumber(index, CFormulaParamVisualizeWidget::eColMax);
        // The digits on offer follow the step and the edited cell: step 0.1 with a value of 2.25
        // allows two.
        int decimals = std::max(decimalsOf(step), decimalsOf(cellNumber(index, index.column())));
        switch (index.column()) {
        case CFormulaParamVisualizeWidget::eColValue:
            // Should the bounds be reversed, such as 10 and 5, the range collapses to 10 alone.
            spin->setRange(minimum, std::max(minimum, maximum));
            // The spin buttons are hidden, so the step serves the arrow keys and the wheel; a zero
            // or negative step falls back to 1.
            spin->setSingleStep(step > 0 ? step : 1);
            break;
        case CFormulaParamVisualizeWidget::eColMin:
            // The minimum may rise as far as the maximum, even past the current value, which
            // setModelData then moves along.
            spin->setRange(-kLimit, maximum);
            break;
        case CFormulaParamVisualizeWidget::eColMax:
            spin->setRange(minimum, kLimit);
            break;
        default: // step
            // A step always gets all six decimals, because a step of 1 would otherwise leave no
            // digits for typing 0.05. The lower bound of 0.000001 rules out zero and negative
            // steps.
            decimals = kMaxDecimals;
            spin->setRange(std::pow(10.0, -kMaxDecimals), kLimit);
            break;
        }
        spin->setDecimals(std::max(decimals, 0));
        return spin;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The cast relies on createEditor, which makes nothing but QDoubleSpinBox editors.
        static_cast<QDoubleSpinBox*>(editor)->setValue(index.data(CFormulaParamVisualizeWidget::eNumberRole).toDouble());
    }

    // Works in three stages: store the edited number, move the value inside a changed bound, then
    // format the row again. The order matters, since the decimals are worked out from the numbers
    // already stored.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* spin = static_cast<QDoubleSpinBox*>(editor);
        // Turns text still being typed into the spin box's value before it is read.
        spin->interpretText();
        const double value = spin->value();
        model->setData(index, value, CFormulaParamVisualizeWidget::eNumberRole);
        // A new bound pulls the value inside it.
        const QModelIndex valueIndex = index.sibling(index.row(), CFormulaParamVisualizeWidget::eColValue);
        double current = valueIndex.data(CFormulaParamVisualizeWidget::eNumberRole).toDouble();
        // With a value of 5, raising the minimum to 8 makes the value 8, and lowering the maximum
        // to 3 makes it 3.
        if (index.column() == CFormulaParamVisualizeWidget::eColMin && current < value)
            current = value;
        if (index.column() == CFormulaParamVisualizeWidget::eColMax && current > value)
            current = value;
        model->setData(valueIndex, current, CFormulaParamVisualizeWidget::eNumberRole);
        // Every number of the row is shown with the decimals the row needs.
        const int decimals = std::max({decimalsOf(cellNumber(index, CFormulaParamVisualizeWidget::eColValue)),
                                       decimalsOf(cellNumber(index, CFormulaParamVisualizeWidget::eColMin)),
                                       decimalsOf(cellNumber(index, CFormulaParamVisualizeWidget::eColMax)),
                                       decimalsOf(cellNumber(index, CFormulaParamVisualizeWidget::eColStep))});
        for (int column = CFormulaParamVisualizeWidget::eColValue; column <= CFormulaParamVisualizeWidget::eColStep;
             ++column) {
            const QModelIndex cell = index.sibling(index.row(), column);
            // Only the text changes here and the number stays exact. Changing a step from 1 to
            // 0.25 turns a value shown as 5 into 5.00.
            model->setData(cell, formatNumber(cell.data(CFormulaParamVisualizeWidget::eNumberRole).toDouble(), decimals),
                           Qt::DisplayRole);
        }
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(option.rect);
    }
};

} // namespace

CFormulaParamVisualizeWidget::CFormulaParamVisualizeWidget(QWidget* parent)
    : CBaseWidget("formula_param_visualize_widget", false, parent)
{
    createUi();
}

CFormulaParamVisualizeWidget::~CFormulaParamVisualizeWidget() = default;

void CFormulaParamVisualizeWidget::createUi()
{
    CUiResource* theme = CUiResource::instance();
    auto* content = new QWidget(this);

    m_pModel = new QStandardItemModel(0, eColCount, this);
    m_pModel->setHorizontalHeaderLabels({u("参数名"), u("参数值"),
                                         u("最小值"), u("最大值"),
                                         u("步长"), u("说明")});

    m_pTable = new QTableView(content);
    m_pTable->setObjectName("m_pTable");
    m_pTable->setModel(m_pModel);
    theme->applyFont(m_pTable, "fnt_table_normal");
    m_pTable->setItemDelegate(new CParamNumberDelegate(m_pTable));
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_pTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                              | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_pTable->setAlternatingRowColors(true);
    m_pTable->verticalHeader()->hide();
    m_pTable->verticalHeader()->setDefaultSectionSize(24);
    m_pTable->horizontalHeader()->setFixedHeight(24);
    m_pTable->horizontalHeader()->setHighlightSections(false);
    m_pTable->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->setColumnWidth(eColName, 130);
    for (int column = eColValue; column <= eColStep; ++column)
        m_pTable->setColumnWidth(column, 100);

    m_pEmptyLabel = new QLabel(u("该策略没有可设置的参数"), content);
    m_pEmptyLabel->setObjectName("m_pEmptyLabel");
    m_pEmptyLabel->setAlignment(Qt::AlignCenter);
    theme->applyFont(m_pEmptyLabel, "fnt_default_normal_fix");
    QPalette emptyPalette = m_pEmptyLabel->palette();
    emptyPalette.setColor(QPalette::WindowText, theme->getColor("clr_param_table_label_text"));
    m_pEmptyLabel->setPalette(emptyPalette);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 8, 20, 8);
    layout->setSpacing(0);
    layout->addWidget(m_pTable, 1);
    layout->addWidget(m_pEmptyLabel, 1);
    setContentWidget(content, 0, 0, true);

    showParams({});
}

void CFormulaParamVisualizeWidget::setFormulaDetail(const boost::shared_ptr<CFromulaExpandData>& data)
{
    // Null data is shown like a formula without parameters.
    showParams(data ? data->m_vecParams : std::vector<CFormulaParam>());
}

void CFormulaParamVisualizeWidget::showParams(const std::vector<CFormulaParam>& params)
{
    // This copy is the baseline for isCellValueChange and supplies the fields that params() does
    // not read from the table.
    m_vecShown = params;
    // Removes the rows only, so the header labels set in createUi survive.
    m_pModel->removeRows(0, m_pModel->rowCount());
    for (const CFormulaParam& param : params) {
        const int decimals = rowDecimals(param);
        QList<QStandardItem*> row;
        auto* name = new QStandardItem(param.m_strName);
        name->setEditable(false);
        row << name;
        // The order must match the columns: value, minimum, maximum, step.
        for (double number : {param.m_dValue, param.m_dMin, param.m_dMax, param.m_dStep}) {
            auto* cell = new QStandardItem(formatNumber(number, decimals));
            cell->setData(number, eNumberRole);
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row << cell;
        }
        auto* desc = new QStandardItem(param.m_strDesc);
        desc->setEditable(false);
        row << desc;
        m_pModel->appendRow(row);
    }
    const bool empty = params.empty();
    m_pTable->setVisible(!empty);
    m_pEmptyLabel->setVisible(empty);
}

std::vector<CFormulaParam> CFormulaParamVisualizeWidget::params() const
{
    // Starting from the copy keeps names and descriptions; only the four numbers are replaced.
    std::vector<CFormulaParam> result = m_vecShown;
    for (int row = 0; row < m_pModel->rowCount() && row < static_cast<int>(result.size()); ++row) {
        CFormulaParam& param = result[static_cast<size_t>(row)];
        param.m_dValue = m_pModel->item(row, eColValue)->data(eNumberRole).toDouble();
        param.m_dMin = m_pModel->item(row, eColMin)->data(eNumberRole).toDouble();
        param.m_dMax = m_pModel->item(row, eColMax)->data(eNumberRole).toDouble();
        param.m_dStep = m_pModel->item(row, eColStep)->data(eNumberRole).toDouble();
    }
    return result;
}

int CFormulaParamVisualizeWidget::paramCount() const
{
    return m_pModel->rowCount();
}

void CFormulaParamVisualizeWidget::getFormulaDetail(const boost::shared_ptr<CFromulaExpandData>& data) const
{
    // Null is ignored. m_vecShown is left alone, so a change still counts as one after the data
    // has been fetched.
    if (data)
        data->m_vecParams = params();
}

bool CFormulaParamVisualizeWidget::isCellValueChange() const
{
    const std::vector<CFormulaParam> now = params();
    for (size_t i = 0; i < now.size(); ++i) {
        // params() returns as many entries as m_vecShown, so the index is in range. Exact
        // comparison works because untouched cells give back the very number stored; a value
        // changed from 5 to 6 and back counts as unchanged.
        const CFormulaParam& shown = m_vecShown[i];
        if (now[i].m_dValue != shown.m_dValue || now[i].m_dMin != shown.m_dMin || now[i].m_dMax != shown.m_dMax
            || now[i].m_dStep != shown.m_dStep)
            return true;
    }
    return false;
}
