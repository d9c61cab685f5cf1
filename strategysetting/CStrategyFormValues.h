// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CFrameWorkInstrumentWhiteList.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "strategysetting/CCarriedFields.h"
#include "strategysetting/CStrategyViews.h"
#include "strategytrade/StrategyTradeExport.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

// What a strategy form holds for one trade, as plain values: the strategy and
// its kind, account, main code, period, the run switches, loss stop,
// auto-balance, remark, the carried fields, and the parameter set (a formula
// trade) or the framework's stock lists. Every field of both record kinds has
// its place here, so that a record read into values and written back is the
// record again; a form fills the fields it shows and keeps the others as the
// record it was given had them.
//
// CStrategyRecordValues moves values to and from records without a widget;
// each form moves them to and from its widgets (CStrategyDialogForm,
// CStrategyPanelForm), and nothing else touches those widgets for a record.
// The rules that decide (new-trade defaults, the main-code fit, the grid
// check, whether a save changes anything) work on values.
struct STRATEGYTRADE_EXPORT CStrategyFormValues {
    // Which record the values make: a formula strategy trade or a framework trade.
    enum ERecordKind { eStrategyTrade, eFrameworkTrade };

    ERecordKind m_eRecordKind = eStrategyTrade;
    // The form whose rules the values follow: the dialog's table of views
    // (every row, the tagged entries, a strategy that must be listed) or the
    // strategy panel's (the shared rows only).
    EStrategyViewSet m_eViews = EStrategyViewSet::SettingDialog;

    // The strategy shown and its kind in the form's list (eKindNone when the
    // list does not hold it); the name of a loaded record's strategy that the
    // list no longer has, empty otherwise.
    QString m_strStrategy;
    int m_nStrategyKind = eKindNone;
    QString m_strUnlistedStrategy;

    QString m_strAccount;    // the account as shown (display id)
    QString m_strAccountKey; // the host's key of that account; frameworks store it
    int m_nAccountType = 0;
    QString m_strMainCode;   // as the code widget holds it; written as "SH600000"
    qint64 m_nPeriod = 0;

    // Run switches of either record kind: auto-run, auto-balance and its time
    // (hhmmss, -1 unset).
    bool m_bAutoRun = false;
    bool m_bAutoBalance = false;
    int m_nBalanceTime = -1;
    // The framework's own switches, loss stop and white-list switch.
    bool m_bStopOnDaySwitch = false;
    bool m_bLossStop = false;
    double m_dLossLimit = 0.0;
    bool m_bBalanceOnLossStop = false;
    bool m_bForbidWhiteList = false;
    int m_nCreditTradeType = 0;
    // The net buy and sell limits of a framework trade (tagged entries of its
    // stock list); -1 is "off".
    qint64 m_nNetBuyLimit = -1;
    qint64 m_nNetSellLimit = -1;
    // The formula strategy trade's own switches.
    int m_nTradeMode = 0;
    int m_nFutureDirection = 0;
    int m_nSecurityPoolType = 0;
    int m_nLoginDelay = 0;
    bool m_bCancelOnStop = false;
    int m_nModelType = 0;
    int m_nScriptType = 0;
    QString m_strRemark;

    CCarriedFields m_carried;

    // A formula trade's parameter set (none when its record had none); the
    // grid editors and the formula widget write it.
    std::optional<CFromulaExpandData> m_params;

    // A framework trade's stock lists: the strategy's stocks (as a record has
    // them, tagged entries included; as the revolve editor gives them, without),
    // whether the white list is used, the white list and the revolve option.
    std::vector<CFrameWorkInstrumentWhiteList> m_vecStocks;
    unsigned char m_bUseWhiteList = 0;
    std::vector<CFrameWorkInstrumentWhiteList> m_vecWhiteList;
    bool m_bRevolveOption = false;
    // True when the stock list is the revolve editor's rows alone and the
    // dialog's tagged entries (net limits, market value, commission rates)
    // are computed and appended when the record is written.
    bool m_bAppendsTaggedEntries = false;

    bool isFramework() const { return m_eRecordKind == eFrameworkTrade; }

    // Every field counts, the carried fields included; a stock entry counts
    // by market, code, quantity and stop flag (its account is the trade's).
    bool operator==(const CStrategyFormValues& other) const;
    bool operator!=(const CStrategyFormValues& other) const { return !(*this == other); }
};
