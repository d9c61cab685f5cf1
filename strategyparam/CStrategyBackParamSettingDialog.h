// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CCommonDialog.h"
#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

class CBackTestParamWidget;
class CFormulaDetail;
class CStrategyParamSettingWidget;

// The dialog "参数设置" in which a trader sets, for one formula, the strategy
// trade it runs as (tab "参数设置") and its back-test settings (tab
// "回测参数"). The host gives it the formula with setFormulaDetail, runs it with
// exec and, when it was accepted, collects the edits with fillFormulaDetail.
// The strategy panel runs in edit mode off the home page: saving updates the
// stored trade and adds none.
class STRATEGYTRADE_EXPORT CStrategyBackParamSettingDialog : public CCommonDialog
{
    Q_OBJECT

public:
    explicit CStrategyBackParamSettingDialog(QWidget* parent = nullptr);
    ~CStrategyBackParamSettingDialog() override;

    // Shows the formula on both tabs: a new trade of the formula (a framework
    // trade for the framework language) and its back-test settings. Null
    // leaves both tabs as they are.
    void setFormulaDetail(boost::shared_ptr<CFormulaDetail> detail);
    // Writes the back-test tab into the formula (skipped for null) and saves
    // the trade through the strategy panel. Returns whether the store took the
    // trade; the back-test settings are written either way.
    bool fillFormulaDetail(boost::shared_ptr<CFormulaDetail> detail);

    bool handleEvent(int type, int id, int value, QString text, void* data) override;

    CStrategyParamSettingWidget* paramWidget() const { return m_pParamWidget; }
    CBackTestParamWidget* backTestWidget() const { return m_pBackTestWidget; }

protected:
    void createUi();

private:
    CStrategyParamSettingWidget* m_pParamWidget = nullptr;
    CBackTestParamWidget* m_pBackTestWidget = nullptr;
};
