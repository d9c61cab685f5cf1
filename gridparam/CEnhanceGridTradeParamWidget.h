// SPDX-License-Identifier: MIT
#pragma once

#include "gridparam/CGridParamEditorBase.h"
#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

class CFromulaExpandData;
class CMultiParamsTable;

// Parameter panel of the enhanced grid strategy ("增强网格策略", also used
// unchanged for "增强网格策略V2"): a trading slippage, and per side a base
// spread and a grid spacing, each in "元" or "百分比" as chosen in the
// drop-down above it. Callers load with adjustFormulaType(name),
// setPriceType(main code), setParam(set) and save with getParam(set).
class STRATEGYTRADE_EXPORT CEnhanceGridTradeParamWidget : public CGridParamEditorBase
{
    Q_OBJECT

public:
    explicit CEnhanceGridTradeParamWidget(QWidget* parent = nullptr);
    ~CEnhanceGridTradeParamWidget() override;

    // Fills the cells from the set's fields that are set (numbers 0 or more,
    // texts not empty); a per-side spread or spacing below the least of its
    // unit (one price tick, or 0.01 %) is raised to it. A null set does
    // nothing.
    void setParam(const boost::shared_ptr<CFromulaExpandData>& data) override;
    // Writes every cell into the set. A null set does nothing.
    void getParam(boost::shared_ptr<CFromulaExpandData>& data) override;

    // Applies the exchange's tick of instrument `code`: a new tick clears the
    // slippage and resets the per-side spreads and spacings in yuan to one
    // tick (those in percent keep their values). The volume unit and lot
    // follow the instrument's stock type, asked on the instrument's market.
    void setPriceType(QString code) override;
    // Lots of 100 "股" for every name but "期权网格", which trades single "张",
    // offers the option order types and shows the "优先平仓" row.
    void adjustFormulaType(QString name) override;

    // Drop-down events (73) end here: a unit drop-down gives the value row
    // below it the tick of the chosen unit. Other events go to the base.
    bool handleEvent(int type, int id, int value, QString text, void* data) override;

protected:
    void createUi();
    // Gives each per-side spread and spacing the tick and bounds of its unit
    // (one price tick up to 1,000,000 for "元", 0.01 up to 100 for "百分比");
    // with `reset` a yuan value becomes one price tick.
    void updateUnitTick(bool reset);
    // setStock gave the price rows a new tick: the per-side rows take their
    // units' ticks and bounds again.
    void priceTickApplied() override;

private:
    // The tick and bounds of the unit on one per-side value row.
    void applyUnit(CMultiParamsTable* table, int valueId, bool percent);
};
