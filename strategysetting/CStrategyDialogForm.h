// SPDX-License-Identifier: MIT
#pragma once

#include "strategysetting/CStrategyFormValues.h"

#include <boost/shared_ptr.hpp>

struct CStrategySettingControls;
struct CStrategyTradeControls;
class TradeInterfaceData;

// The strategy setting dialog's controls and the values of the trade they
// show, each way in one function: the only code that puts a trade into the
// dialog's widgets or reads one out of them. Every row of the dialog is
// mapped, the shared ones and its own (account type, the strategy's run
// switches, login delay, trade mode, futures direction, pool type, remark,
// balance on loss stop, white-list switch, net limits, credit trade type).
// Combo selections it makes reach the dialog as the kit's change events, so
// the order of its steps is part of the behaviour.
class CStrategyDialogForm
{
public:
    explicit CStrategyDialogForm(CStrategySettingControls& controls);

    // Shows `values` (of either record kind) in the controls.
    void setSettings(const CStrategyFormValues& values);
    // The values the controls hold, as a record of `base`'s kind; fields the
    // controls do not hold keep `base`'s.
    CStrategyFormValues settingsFromUi(const CStrategyFormValues& base) const;
    // Shows a new trade: `defaults` (CNewTradeDefaults) and the first entry of
    // each list. The first strategy made current reaches the dialog as the
    // kit's change event; a framework there takes the store's first
    // auto-balance even when the entry was current already.
    void setNewTrade(const CStrategyFormValues& defaults);

    // The parts both strategy forms share (the panel's form uses them too).
    // Gives the values' parameter set to the editor of their strategy.
    static void showParams(CStrategyTradeControls& controls, const CStrategyFormValues& values);
    // The revolve editor takes and gives its stock lists as a record.
    static boost::shared_ptr<TradeInterfaceData> revolveRecord(const CStrategyFormValues& values);
    // Reads the rows both forms have: strategy and its kind, account and its
    // key, main code, period, and the carried fields.
    static void readSharedRows(const CStrategyTradeControls& controls, CStrategyFormValues& values);
    // Reads the framework rows both forms have: run switches, loss stop,
    // auto-balance and the revolve editor's lists.
    static void readFrameworkRows(const CStrategyTradeControls& controls, CStrategyFormValues& values);
    // Reads the revolve editor's lists into `values`; the UUID is the editor's.
    static void readRevolveLists(const CStrategyTradeControls& controls, CStrategyFormValues& values);
    // The parameter set shown by the editor of the values' strategy.
    static void readParams(const CStrategyTradeControls& controls, EStrategyViewSet views,
                           CStrategyFormValues& values);
    // The rows both forms reset for a new trade, up to the choice of the
    // first strategy: carried fields, main code, period, the framework's
    // switches, loss stop and auto-balance, an empty stock list.
    static void setSharedNewTrade(CStrategyTradeControls& controls, const CStrategyFormValues& defaults);
    // Starts showing `values`: the carried fields and the main code; returns
    // the strategy list's entry of their strategy (-1: none), whose kind the
    // controls take (eKindNone for none). The caller makes the entry current
    // once the rows its view shows are filled.
    static int beginSettings(CStrategyTradeControls& controls, const CStrategyFormValues& values);
    // The framework's loss stop: switch, its details, the limit.
    static void showLossRows(CStrategyTradeControls& controls, const CStrategyFormValues& values);
    // The end of a framework trade's showing: auto-balance, the account and
    // the strategy made current, the stock lists shown again over what the
    // strategy change asked for.
    static void finishFrameworkSettings(CStrategyTradeControls& controls, const CStrategyFormValues& values,
                                        const boost::shared_ptr<TradeInterfaceData>& lists, int accountIndex,
                                        int strategyIndex);
    // The strategy combo's entry of the values' strategy and record kind, and
    // that entry's kind; -1 when the list does not hold it.
    static int listedStrategy(const CStrategyTradeControls& controls, const CStrategyFormValues& values, int& kind);

private:
    // The dialog's memory of the strategy shown, or of one its list lost.
    void takeStrategyName(int strategyIndex, const CStrategyFormValues& values);
    void setStrategySettings(const CStrategyFormValues& values);
    void setFrameworkSettings(const CStrategyFormValues& values);

    CStrategySettingControls& m_controls;
};
