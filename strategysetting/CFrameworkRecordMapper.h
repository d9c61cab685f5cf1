#pragma once

#include "strategysetting/ERecordRefusal.h"

#include <boost/shared_ptr.hpp>

struct CStrategyTradeControls;
class TradeInterfaceData;

// Moves a trade-framework record (TradeInterfaceData) between a strategy
// form's controls and the record: strategy, account, main code, period, the
// run switches, loss stop, auto-balance and the revolve editor's stock list.
// Over the strategy setting dialog's controls it maps the dialog's own rows
// too (account type, balance on loss stop, white-list switch, net limits,
// credit trade type) and appends the tagged entries the dialog hands over
// after the stock list (net limits, market value, commission rates); the
// strategy panel has none of these, and its account list has no "请选择账号"
// to fall back to. Combo selections it makes reach the form as the kit's
// change events, so the order of its steps is part of the behaviour.
class CFrameworkRecordMapper
{
public:
    // Either form's controls; the dialog's own rows are mapped when the
    // controls are the dialog's (CStrategyTradeControls::dialogControls()).
    explicit CFrameworkRecordMapper(CStrategyTradeControls& controls);

    // Fills the controls from a stored record.
    void fill(const boost::shared_ptr<TradeInterfaceData>& record);
    // Writes the controls into `record`; stops at the first check that fails
    // and names it (the record is untouched when the strategy or the main
    // code fails).
    ERecordRefusal write(const boost::shared_ptr<TradeInterfaceData>& record);

private:
    void fillNetLimits(const TradeInterfaceData& record);
    // Appends the tagged entries after the revolve rows; needs the account's
    // data and info from the data centre.
    ERecordRefusal appendTaggedEntries(TradeInterfaceData& record);

    CStrategyTradeControls& m_controls;
};
