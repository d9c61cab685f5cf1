// SPDX-License-Identifier: MIT
#pragma once

#include "gridparam/CGridParamEditorBase.h"
#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

class CFromulaExpandData;

// Parameter panel of the ratio grid strategy ("比例网格"): a stock pool (the
// account's holdings or a sector), buy and sell levels a percentage below and
// above a base price with amounts in yuan. Percentages are edited in percent
// and stored as fractions. Each section caption has a help button (ids 100,
// 101, 102) that opens CRatioGridHelpDialog. Callers load with
// setPriceType(main code), setParam(set) and save with getParam(set).
class STRATEGYTRADE_EXPORT CRatioGridTradeParamWidget : public CGridParamEditorBase
{
    Q_OBJECT

public:
    explicit CRatioGridTradeParamWidget(QWidget* parent = nullptr);
    ~CRatioGridTradeParamWidget() override;

    // Fills the cells from the set's fields that are set (numbers 0 or more,
    // texts not empty); fractions are shown in percent. A stored sector name
    // that the lists do not offer is shown as it is. A null set does nothing.
    void setParam(const boost::shared_ptr<CFromulaExpandData>& data) override;
    // Writes every cell into the set, percentages as fractions. A null set does
    // nothing.
    void getParam(boost::shared_ptr<CFromulaExpandData>& data) override;
    // Applies the exchange's tick of instrument `code` to the two initial
    // amount rows; nothing else changes.
    void setPriceType(QString code) override;

    // A click on a caption's help button (event 5, id 100, 101 or 102) shows
    // that section's help modally and ends there. Other events go to the base.
    bool handleEvent(int type, int id, int value, QString text, void* data) override;

protected:
    void createUi();

private:
    void addBaseRows();
    // The six rows of a side table; the sell ids are the buy ids + 1.
    void addLevelRows(CMultiParamsTable* table, bool sell);
};
