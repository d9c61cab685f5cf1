// SPDX-License-Identifier: MIT
#pragma once

#include "gridparam/CGridParamEditorBase.h"
#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

class CFromulaExpandData;

// Parameter panel of the grid strategy ("网格策略") and the option grid
// strategy ("期权网格"): base, buy and sell tables over one formula parameter
// set. Callers load with adjustFormulaType(name), setPriceType(main code),
// setParam(set) and save with getParam(set).
class STRATEGYTRADE_EXPORT CGridTradeParamWidget : public CGridParamEditorBase
{
    Q_OBJECT

public:
    explicit CGridTradeParamWidget(QWidget* parent = nullptr);
    ~CGridTradeParamWidget() override;

    // Fills the cells from the set's fields that are set (numbers 0 or more,
    // texts not empty). A null set does nothing.
    void setParam(const boost::shared_ptr<CFromulaExpandData>& data) override;
    // Writes every cell into the set. A null set does nothing.
    void getParam(boost::shared_ptr<CFromulaExpandData>& data) override;

    // Applies the exchange's tick of instrument `code` to the price rows and its
    // volume unit and minimum trade unit to both "单笔大小" rows.
    void setPriceType(QString code) override;
    // Stock mode for every name but "期权网格", which offers the option order
    // types, trades in "张" and shows the "优先平仓" row.
    void adjustFormulaType(QString name) override;

protected:
    void createUi();
};
