#pragma once

#include "gridparam/CGridParamEditorBase.h"
#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

class CFromulaExpandData;

// Parameter panel of the futures grid strategy ("期货网格"): base, open ("开仓")
// and close ("平仓") tables over one formula parameter set, volumes in "手".
// Callers load with adjustFormulaType(name), setPriceType(main code),
// setParam(set), follow the dialog's direction with setTradeType, and save
// with getParam(set).
class STRATEGYTRADE_EXPORT CFutureGridTradeParamWidget : public CGridParamEditorBase
{
    Q_OBJECT

public:
    explicit CFutureGridTradeParamWidget(QWidget* parent = nullptr);
    ~CFutureGridTradeParamWidget() override;

    // Fills the cells from the set's fields that are set (numbers 0 or more,
    // texts not empty). A null set does nothing.
    void setParam(const boost::shared_ptr<CFromulaExpandData>& data) override;
    // Writes every cell into the set; the margin ratio cap stays in percent.
    // A null set does nothing.
    void getParam(boost::shared_ptr<CFromulaExpandData>& data) override;
    // Applies the exchange's tick of contract `code` to the price rows; the
    // volumes stay in single "手".
    void setPriceType(QString code) override;
    // Whatever the name: both volumes back to 1 "手", the stock price-type list.
    void adjustFormulaType(QString name) override;
    // Renames the limit-price rows for the trade direction: 0 long (open at
    // "最低价", close at "最高价"), any other value short (the other way round).
    // A change of direction moves the two limit values with their labels, so
    // that the lowest price stays the lowest; a set loaded afterwards with
    // setParam is taken as a set of that direction (the dialog sets the
    // direction first).
    void setTradeType(int direction);
    // The direction last set: 0 long, 1 short.
    int tradeType() const { return m_bShortSide ? 1 : 0; }

protected:
    void createUi();

private:
    // Bounds each limit price by its table's base price: the highest price
    // from the base up, the lowest (when there is a base) up to it. Values
    // outside move to the bound.
    void applyLimitBounds();
    // Lets both limit prices take any value, so that a set loads whole
    // before the bounds apply.
    void releaseLimitBounds();

    bool m_bShortSide = false;
};
