// SPDX-License-Identifier: MIT
#pragma once

#include "strategysetting/CStrategyFormValues.h"
#include "strategysetting/ERecordRefusal.h"
#include "strategytrade/StrategyTradeExport.h"

class CTradeStrategyData;
class TradeInterfaceData;

// Moves a stored trade between its record and the values of a strategy form,
// with no widget: a formula strategy trade (CTradeStrategyData, with its
// parameter set) or a framework trade (TradeInterfaceData, with its stock
// lists). A record read into values and written back is the same record.
//
// Writing checks what every record needs and names the first check that
// fails, leaving the record untouched: a strategy is chosen (the dialog's
// rules also want it listed), the host knows the main code (written as the
// host's key, "SH600000"), the strategy makes this record kind and may be
// stored. Values of the dialog's rows (m_bAppendsTaggedEntries) get the
// dialog's tagged entries after the stock list: the net limits, the market
// value of the enabled stocks and the commission rates of two reference
// stocks, which need the account's data from the data centre.
class STRATEGYTRADE_EXPORT CStrategyRecordValues
{
public:
    // The values of a stored record, under the rules of the form `views`.
    static CStrategyFormValues read(const CTradeStrategyData& record,
                                    EStrategyViewSet views = EStrategyViewSet::SettingDialog);
    static CStrategyFormValues read(const TradeInterfaceData& record,
                                    EStrategyViewSet views = EStrategyViewSet::SettingDialog);

    // Writes `values` into `record`; eRecordBuilt, or the first check that
    // failed (the record untouched, but for a framework's tagged entries,
    // whose refusal leaves a partly written record the caller drops).
    static ERecordRefusal write(const CStrategyFormValues& values, CTradeStrategyData& record);
    static ERecordRefusal write(const CStrategyFormValues& values, TradeInterfaceData& record);

    // Whether a framework trade's stock list carries the dialog's tagged
    // entries (its net limits), as a trade the dialog stored does.
    static bool carriesTaggedEntries(const CStrategyFormValues& values);

    // The tags of the tagged entries: the net buy and sell limits travel as
    // entries whose market and code are these.
    static const char* const kNetBuyTag;
    static const char* const kNetSellTag;
};
