// SPDX-License-Identifier: MIT
#pragma once

#include "gridparam/CGridParamEditorBase.h"
#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

class CFromulaExpandData;

// Parameter panel of the futures grid strategy ("期货网格"): base, open ("开仓")
// and close ("平仓") tables over one formula parameter set, volumes in "手".
// Callers load with adjustFormulaType(name), setPriceType(main code),
// setParam(set), follow the dialog's direction with setTradeType, and save
// with getParam(set). A limit price stored on the wrong side of its base is
// shown as stored, its row marked (CMultiParamsTable::itemWarning).
class STRATEGYTRADE_EXPORT CFutureGridTradeParamWidget : public CGridParamEditorBase
{
    Q_OBJECT

public:
    explicit CFutureGridTradeParamWidget(QWidget* parent = nullptr);
    ~CFutureGridTradeParamWidget() override;

    // Fills the cells from the set's fields that are set (numbers 0 or more,
    // texts not empty), the limit prices as stored. A null set does nothing.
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
    // How a limit price that lies on the wrong side of its base meets its
    // bounds: a base price the trader types takes it along to the base
    // (eMoveLimits); a set loaded, a tick or a direction applied keep it as
    // it is, its row marked with the reason (eKeepLimits), so that loading
    // and saving a stored set never rewrites it. The order check refuses
    // such a set until the trader mends it.
    enum ELimitBounds { eMoveLimits, eKeepLimits };

    // Bounds each limit price by its table's base price: the highest price
    // from the base up, the lowest (when there is a base) up to it.
    void applyLimitBounds(ELimitBounds how);
    // Lets both limit prices take any value, so that a set loads whole
    // before the bounds apply.
    void releaseLimitBounds();

    bool m_bShortSide = false;
};
