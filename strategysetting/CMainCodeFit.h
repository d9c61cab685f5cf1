// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class CInstrumentDetail;

// Whether a grid or revolve trade can trade on the chosen account.
//
// The grids that trade their main code (网格策略, 增强网格策略 and its V2,
// 期货网格, 期权网格) need a main code of their kind: the futures grid a
// futures contract, the option grid an option, the others a share, fund or
// bond; never an index; and the account must trade that kind on its market
// (a stock or credit account shares, funds and bonds of SH, SZ and BJ; a
// futures account futures and options of the futures exchanges; a stock
// option account options of SH and SZ; the two cross-border accounts Hong
// Kong shares; a US share account US shares).
//
// The ratio grid trades a pool (the account's holdings or a sector) and a
// revolve trade its stock list, so their main code only charts: any code the
// host knows will do, an index included. The ratio grid needs an account
// that trades shares; a revolve trade a stock or credit account, the only
// accounts whose positions and white lists its list loads. Other formulas
// chart any code on any account.
//
// Kinds come from the table of trading units (CTradingUnits): the host's
// stock types, or the market and the code where the host gives none.
class CMainCodeFit
{
public:
    enum EInstrumentKind { eUnknownKind, eIndex, eShare, eOption, eFuture, eHongKongShare, eUsShare };

    static EInstrumentKind kindOf(const CInstrumentDetail& detail);

    // Empty when `detail` fits the strategy `name` of strategy kind
    // `strategyKind` on an account of trader type `accountType` shown as
    // `account`; else the message naming the code or the account and why.
    static QString refusal(const CInstrumentDetail& detail, int strategyKind, const QString& name, int accountType,
                           const QString& account);
};
