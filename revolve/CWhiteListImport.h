// SPDX-License-Identifier: MIT
#pragma once

#include "revolve/RevolveStockEntry.h"
#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

#include <QString>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CAccountInfo;
class CFrameWorkInstrumentWhiteList;
class CInstrumentDetail;
class CPositionStatics;

// One white-list import of an account, line by line, without a widget: the
// line rule of the import file ("代码.市场" and the quantity, further fields
// ignored), the check of each quantity against the account's positions, and
// what becomes of each line. A line is taken into the new list, or becomes an
// error line of the report (a quantity the positions do not cover, taken
// all the same; a negative quantity, not taken), or is named for the closing
// box with its number, text and reason (skipped, negative, refused during
// trading hours, a quantity that is no number and taken as 0). The header the
// help text asks for (a first line whose first field has no dot) is skipped
// without being named.
//
// The revolve widget starts one per file, hands it the file client's lines
// and, when the read has ended well, puts list() in place of the account's
// list (when it holds a line) and writes errors() to the report.
class STRATEGYTRADE_EXPORT CWhiteListImport
{
public:
    struct NamedLine {
        int number;     // the line's number among the lines read, from 1
        QString text;   // the line as read
        QString reason; // why it was not taken as written
    };

    // The import into `account`'s list. `info` is the account's info, null
    // when the account is no stock or credit account (then no line is
    // taken); `positions` check the quantities (none: nothing is checked).
    CWhiteListImport(std::string account, boost::shared_ptr<CAccountInfo> info,
                     std::vector<boost::shared_ptr<CPositionStatics>> positions);

    // Client type 3: during trading hours only stocks of `listed` are taken
    // (an empty list lets every stock in); the others are refused.
    void refuseNewStocksDuringTrading(const std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>& listed);

    // One line, its fields split at `separator` (not empty): 1 when it was skipped, 2
    // when it was consumed (taken, or refused during trading hours).
    int takeLine(const QString& line, const QString& separator);

    // Whether the account holds the record's stock with at least its
    // quantity usable; `positionQuantity` becomes the usable quantity found
    // and is left alone when the stock is not held.
    static bool isValid(const std::vector<boost::shared_ptr<CPositionStatics>>& positions,
                        const boost::shared_ptr<CFrameWorkInstrumentWhiteList>& record, int& positionQuantity);

    const std::string& account() const { return m_strAccount; }
    const std::vector<boost::shared_ptr<CPositionStatics>>& positions() const { return m_vecPositions; }
    // The list the lines make, in file order.
    const std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>& list() const { return m_vecList; }
    // The instrument of each record of list(), as its line found it.
    const std::vector<boost::shared_ptr<CInstrumentDetail>>& listDetails() const { return m_vecListDetails; }
    // The report's lines (code, name, position, quantity), in file order.
    const std::vector<RevolveStockEntry>& errors() const { return m_vecErrors; }
    const std::vector<NamedLine>& namedLines() const { return m_vecNamed; }
    bool rejectedDuringTrading() const { return m_bRejectedDuringTrading; }

    // The closing box's text: "已导入N行" (N the lines taken), then one line
    // per named line, the first 20, then "等N行" (N all named lines). Empty
    // when no line was named.
    QString namedLinesText() const;

private:
    // What the import knows of a stock key: its first position (the index
    // in m_vecPositions, npos when not held) and its instrument, looked up at
    // the key's first line that needs it. One hash look-up serves a line.
    struct StockFacts {
        size_t position = npos;
        bool detailLooked = false;
        boost::shared_ptr<CInstrumentDetail> detail;
    };
    static const size_t npos = static_cast<size_t>(-1);

    StockFacts& factsOf(const std::string& key);
    const CPositionStatics* positionOf(const StockFacts& facts) const;

    std::string m_strAccount;
    boost::shared_ptr<CAccountInfo> m_pAccountInfo;
    std::vector<boost::shared_ptr<CPositionStatics>> m_vecPositions;
    // Every stock key held or named by a line so far, so that a line is
    // checked at once.
    std::unordered_map<std::string, StockFacts> m_mapStocks;
    bool m_bTradingHoursRule = false;
    std::unordered_set<std::string> m_setListedBefore;
    std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>> m_vecList;
    std::vector<boost::shared_ptr<CInstrumentDetail>> m_vecListDetails;
    std::vector<RevolveStockEntry> m_vecErrors;
    std::vector<NamedLine> m_vecNamed;
    int m_nLineNumber = 0;
    bool m_bRejectedDuringTrading = false;
};
