#pragma once

#include "strategysetting/ERecordRefusal.h"

#include <boost/shared_ptr.hpp>

struct CStrategySettingControls;
class CTradeStrategyData;

// Moves a formula strategy record (CTradeStrategyData) between the strategy
// setting dialog's controls and the record: the strategy's run switches, login
// delay, auto-balance, trade mode, futures direction, pool type, remark, and
// the parameter set through the editor of the record's strategy.
class CStrategyRecordMapper
{
public:
    explicit CStrategyRecordMapper(CStrategySettingControls& controls);

    // Fills the controls from a stored record.
    void fill(const boost::shared_ptr<CTradeStrategyData>& record);
    // Writes the controls into `record`, with a new parameter set filled by the
    // shown editor; stops at the first check that fails and names it.
    ERecordRefusal write(const boost::shared_ptr<CTradeStrategyData>& record);

private:
    CStrategySettingControls& m_controls;
};
