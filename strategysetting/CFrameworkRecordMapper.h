#pragma once

#include "strategysetting/ERecordRefusal.h"

#include <boost/shared_ptr.hpp>

struct CStrategySettingControls;
class TradeInterfaceData;

// Moves a trade-framework record (TradeInterfaceData) between the strategy
// setting dialog's controls and the record: the run switches, loss stop,
// auto-balance, credit trade type, the revolve editor's stock list and the
// tagged entries the dialog appends to it (net limits, market value,
// commission rates). Combo selections it makes reach the dialog as the kit's
// change events, so the order of its steps is part of the behaviour.
class CFrameworkRecordMapper
{
public:
    explicit CFrameworkRecordMapper(CStrategySettingControls& controls);

    // Fills the controls from a stored record.
    void fill(const boost::shared_ptr<TradeInterfaceData>& record);
    // Writes the controls into `record`; stops at the first check that fails
    // and names it.
    ERecordRefusal write(const boost::shared_ptr<TradeInterfaceData>& record);

private:
    void fillNetLimits(const TradeInterfaceData& record);
    // Appends the tagged entries after the revolve rows; needs the account's
    // data and info from the data centre.
    ERecordRefusal appendTaggedEntries(TradeInterfaceData& record);

    CStrategySettingControls& m_controls;
};
