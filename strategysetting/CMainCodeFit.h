// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class CInstrumentDetail;

// Whether the main code of a grid or revolve trade is an instrument the
// strategy can trade on the chosen account. An index trades nowhere; the
// futures grid needs a futures contract, the option grid an option, the other
// grid strategies a share, fund or bond; and the account must trade the
// instrument's kind on its market (a stock or credit account shares, funds and
// bonds of SH, SZ and BJ; a futures account contracts of the futures
// exchanges; a stock option account options of SH and SZ; the two
// cross-border accounts shares of HK). Other formulas may chart any code.
//
// The instrument's kind comes from the host's stock types; an instrument the
// host gives no type for is a futures contract on a futures exchange and of
// no known kind elsewhere, which a grid strategy refuses and a revolve trade
// judges by its market alone.
class CMainCodeFit
{
public:
    enum EInstrumentKind { eUnknownKind, eIndex, eShare, eOption, eFuture };

    static EInstrumentKind kindOf(const CInstrumentDetail& detail);

    // Empty when `detail` fits the strategy `name` of strategy kind
    // `strategyKind` on an account of trader type `accountType` shown as
    // `account`; else the message naming the code and why.
    static QString refusal(const CInstrumentDetail& detail, int strategyKind, const QString& name, int accountType,
                           const QString& account);
};
