#pragma once

#include "strategysetting/ERecordRefusal.h"

#include <boost/shared_ptr.hpp>

struct CStrategyTradeControls;
class CTradeStrategyData;

// Moves a formula strategy record (CTradeStrategyData) between a strategy
// form's controls and the record: strategy, account, main code, period and
// the parameter set, through the editor the form's table of views gives the
// record's strategy. Over the strategy setting dialog's controls it maps the
// dialog's own rows too (account type, the strategy's run switches, login
// delay, auto-balance, trade mode, futures direction, pool type, remark) and
// the catalogue's model and script type, and refuses a record whose strategy
// is not listed; the strategy panel writes the strategy its list shows.
class CStrategyRecordMapper
{
public:
    // Either form's controls; the dialog's own rows are mapped when the
    // controls are the dialog's (CStrategyTradeControls::dialogControls()).
    explicit CStrategyRecordMapper(CStrategyTradeControls& controls);

    // Fills the controls from a stored record.
    void fill(const boost::shared_ptr<CTradeStrategyData>& record);
    // Writes the controls into `record`, with a new parameter set filled by the
    // shown editor; stops at the first check that fails and names it (the
    // record is untouched then).
    ERecordRefusal write(const boost::shared_ptr<CTradeStrategyData>& record);

private:
    CStrategyTradeControls& m_controls;
};
