// SPDX-License-Identifier: MIT
#include "common/TestText.h"

#include "hostapi/kit/panels/CFormulaParamVisualizeWidget.h"
#include "hostapi/records/CFromulaExpandData.h"

#include <QAbstractItemDelegate>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using testhost::u;

CFormulaParam param(const char* name, double value, double minimum, double maximum, double step, const char* desc)
{
    CFormulaParam p;
    p.m_strName = name;
    p.m_dValue = value;
    p.m_dMin = minimum;
    p.m_dMax = maximum;
    p.m_dStep = step;
    p.m_strDesc = u(desc);
    return p;
}

struct FormulaParams : ::testing::Test {
    void SetUp() override
    {
        set.reset(new CFromulaExpandData(u("双均线策略")));
        set->m_vecParams = {param("SHORT", 5, 1, 120, 1, "短期均线周期"), param("RATIO", 0.05, 0, 1, 0.01, "比例")};
        widget.setFormulaDetail(set);
    }

    // Edits one numeric cell through the table's own editor, as a user would.
    void edit(int row, int column, double value)
    {
        QTableView* table = widget.table();
        const QModelIndex index = table->model()->index(row, column);
        QAbstractItemDelegate* delegate = table->itemDelegate(index);
        QWidget* editor = delegate->createEditor(table->viewport(), QStyleOptionViewItem(), index);
        auto* spin = qobject_cast<QDoubleSpinBox*>(editor);
        ASSERT_NE(spin, nullptr);
        delegate->setEditorData(spin, index);
        spin->setValue(value);
        delegate->setModelData(spin, table->model(), index);
        delete editor;
    }

    QString text(int row, int column) const
    {
        return widget.table()->model()->index(row, column).data().toString();
    }

    CFormulaParamVisualizeWidget widget;
    boost::shared_ptr<CFromulaExpandData> set;
};

} // namespace

TEST_F(FormulaParams, ShowsEachParameterOnItsRow)
{
    ASSERT_EQ(widget.paramCount(), 2);
    EXPECT_EQ(text(0, CFormulaParamVisualizeWidget::eColName), "SHORT");
    EXPECT_EQ(text(0, CFormulaParamVisualizeWidget::eColMax), "120");
    EXPECT_EQ(text(1, CFormulaParamVisualizeWidget::eColValue), "0.05");
    EXPECT_EQ(text(1, CFormulaParamVisualizeWidget::eColMax), "1.00") << "a row shows the decimals of its step";
    EXPECT_EQ(text(1, CFormulaParamVisualizeWidget::eColDesc), u("比例"));
    QAbstractItemModel* model = widget.table()->model();
    EXPECT_FALSE(model->flags(model->index(0, CFormulaParamVisualizeWidget::eColName)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, CFormulaParamVisualizeWidget::eColDesc)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(0, CFormulaParamVisualizeWidget::eColValue)) & Qt::ItemIsEditable);
}

TEST_F(FormulaParams, EditsStayWithinTheBoundsAndAreWrittenBack)
{
    edit(0, CFormulaParamVisualizeWidget::eColValue, 500); // above the maximum
    edit(1, CFormulaParamVisualizeWidget::eColMin, 0.2);   // above the value
    boost::shared_ptr<CFromulaExpandData> out(new CFromulaExpandData(u("双均线策略")));
    widget.getFormulaDetail(out);
    ASSERT_EQ(out->m_vecParams.size(), 2u);
    EXPECT_DOUBLE_EQ(out->m_vecParams[0].m_dValue, 120);
    EXPECT_DOUBLE_EQ(out->m_vecParams[1].m_dMin, 0.2);
    EXPECT_DOUBLE_EQ(out->m_vecParams[1].m_dValue, 0.2) << "a raised minimum pulls the value up";
    EXPECT_EQ(out->m_vecParams[1].m_strName, "RATIO");
    EXPECT_EQ(out->m_vecParams[1].m_strDesc, u("比例"));
    EXPECT_DOUBLE_EQ(set->m_vecParams[0].m_dValue, 5) << "the shown set is not touched";

    edit(0, CFormulaParamVisualizeWidget::eColMax, 10);
    EXPECT_DOUBLE_EQ(widget.params()[0].m_dValue, 10) << "a lowered maximum pulls the value down";
    widget.getFormulaDetail(boost::shared_ptr<CFromulaExpandData>()); // null: nothing to write
}

TEST_F(FormulaParams, ReportsEditedCellsSinceTheLastSet)
{
    EXPECT_FALSE(widget.isCellValueChange());
    edit(0, CFormulaParamVisualizeWidget::eColValue, 7);
    EXPECT_TRUE(widget.isCellValueChange());
    edit(0, CFormulaParamVisualizeWidget::eColValue, 5);
    EXPECT_FALSE(widget.isCellValueChange()) << "an edit taken back is no change";
    edit(1, CFormulaParamVisualizeWidget::eColStep, 0.05);
    EXPECT_TRUE(widget.isCellValueChange());
    widget.setFormulaDetail(set);
    EXPECT_FALSE(widget.isCellValueChange());
}

TEST_F(FormulaParams, SetWithoutParametersShowsTheNote)
{
    auto* note = widget.findChild<QLabel*>("m_pEmptyLabel");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isHidden());
    for (const auto& empty : {boost::shared_ptr<CFromulaExpandData>(),
                              boost::shared_ptr<CFromulaExpandData>(new CFromulaExpandData(u("无参")))}) {
        widget.setFormulaDetail(empty);
        EXPECT_EQ(widget.paramCount(), 0);
        EXPECT_FALSE(widget.isCellValueChange());
        EXPECT_FALSE(note->isHidden());
        EXPECT_TRUE(widget.table()->isHidden());
    }
}
