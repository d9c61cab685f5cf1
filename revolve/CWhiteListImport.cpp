// SPDX-License-Identifier: MIT
#include "revolve/CWhiteListImport.h"

#include "hostapi/records/CAccountInfo.h"
#include "hostapi/records/CFrameWorkInstrumentWhiteList.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CPositionStatics.h"
#include "hostapi/services/CFormulaManager.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/support/Utf8Text.h"

#include <QStringList>
#include <QVector>

#include <cmath>
#include <limits>
#include <utility>

namespace {

using hostkit::u;

// The closing box names this many lines, then counts them all.
const size_t kNamedLinesShown = 20;

// A line's quantity: a decimal number cut towards zero; no number gives 0
// (and `isNumber` false), and numbers beyond the 64-bit range stop at its
// ends.
qint64 quantityOf(const QStringRef& text, bool* isNumber)
{
    const double value = text.toDouble(isNumber);
    if (!*isNumber || std::isnan(value)) {
        *isNumber = false;
        return 0;
    }
    const double whole = std::trunc(value);
    if (whole >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (whole <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(whole);
}

// The part of text from `from` up to the next separator (or its end).
template <typename Separator>
QStringRef fieldAt(const QStringRef& text, int from, const Separator& separator)
{
    const int end = text.indexOf(separator, from);
    return text.mid(from, end < 0 ? -1 : end - from);
}

// The text in UTF-8; ASCII (every code and market) is copied as it is.
std::string utf8Of(const QStringRef& text)
{
    std::string ascii(static_cast<size_t>(text.size()), '\0');
    const QChar* data = text.constData();
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = data[i].unicode();
        if (c >= 0x80)
            return text.toUtf8().toStdString();
        ascii[static_cast<size_t>(i)] = static_cast<char>(c);
    }
    return ascii;
}

} // namespace

CWhiteListImport::CWhiteListImport(std::string account, boost::shared_ptr<CAccountInfo> info,
                                   std::vector<boost::shared_ptr<CPositionStatics>> positions)
    : m_strAccount(std::move(account))
    , m_pAccountInfo(std::move(info))
    , m_vecPositions(std::move(positions))
{
    for (size_t index = 0; index < m_vecPositions.size(); ++index) {
        if (const auto& position = m_vecPositions[index])
            m_mapStocks.emplace(position->m_strExchangeId + position->m_strInstrumentId, StockFacts{index});
    }
}

void CWhiteListImport::refuseNewStocksDuringTrading(
    const std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>& listed)
{
    m_bTradingHoursRule = true;
    for (const auto& record : listed) {
        if (record)
            m_setListedBefore.insert(record->m_strExchangeId + record->m_strInstrumentId);
    }
}

int CWhiteListImport::takeLine(const QString& line, const QString& separator)
{
    const int number = ++m_nLineNumber;
    const auto name = [this, &line, number](const char* reason) { m_vecNamed.push_back({number, line, u(reason)}); };
    // Only the first two fields and the first two parts of the stock count:
    // they are found in place, the rest of the line is never split.
    const int firstEnd = line.indexOf(separator);
    const QStringRef stockField = line.leftRef(firstEnd);
    const int dot = stockField.indexOf(QLatin1Char('.'));
    if (number == 1 && dot < 0)
        return 1; // the header
    if (firstEnd < 0) {
        name("少于两列, 已跳过");
        return 1;
    }
    if (dot < 0) {
        name("股票不是代码.市场格式, 已跳过");
        return 1;
    }
    const QStringRef quantityField = fieldAt(QStringRef(&line), firstEnd + separator.size(), separator);
    const QStringRef codePart = stockField.left(dot);
    const QStringRef marketPart = fieldAt(stockField, dot + 1, QLatin1Char('.'));
    // The code is the last six characters, zeros in front of a shorter one.
    const std::string code = codePart.size() >= 6 ? utf8Of(codePart.right(6))
                                                  : std::string(static_cast<size_t>(6 - codePart.size()), '0')
                                                        + utf8Of(codePart);
    const std::string market = utf8Of(marketPart);
    const std::string key = market + code;

    // The set look-up first: most lines of a re-import are listed stocks, and
    // they need no clock.
    if (m_bTradingHoursRule && !m_setListedBefore.empty() && !m_setListedBefore.count(key)
        && CFormulaManager::instance()->isTradingTime(market, CFormulaManager::instance()->currentMSecs() / 1000 * 1000)) {
        m_bRejectedDuringTrading = true;
        name("盘中不支持新增白名单, 未导入");
        return 2;
    }
    if (!m_pAccountInfo) {
        name("账号不是股票或信用账号, 已跳过");
        return 1;
    }
    // A stock the host does not know could never be shown or traded.
    StockFacts& facts = factsOf(key);
    if (!facts.detailLooked) {
        facts.detail = CStockManager::instance()->getInstrumentDetail(market, code);
        facts.detailLooked = true;
    }
    const boost::shared_ptr<CInstrumentDetail>& detail = facts.detail;
    if (!detail) {
        name("没有此股票, 已跳过");
        return 1;
    }

    boost::shared_ptr<CFrameWorkInstrumentWhiteList> record(new CFrameWorkInstrumentWhiteList);
    record->m_pAccountInfo = m_pAccountInfo;
    record->m_strExchangeId = market;
    record->m_strInstrumentId = code;
    bool isNumber = false;
    record->m_nStrategyVolume = quantityOf(quantityField, &isNumber);
    const auto reportError = [&](int positionQuantity) {
        RevolveStockEntry error;
        error.m_strMarket = market;
        error.m_strCode = code;
        error.m_strStockName = detail->m_strInstrumentName;
        error.m_nVolume = positionQuantity;
        error.m_nStrategyVolume = record->m_nStrategyVolume;
        m_vecErrors.push_back(error);
    };

    // A negative quantity is no quantity the strategy could trade: the line
    // goes to the report, not into the list. The closing box names it with
    // the report's words, so that the two boxes of one import agree.
    if (record->m_nStrategyVolume < 0) {
        const CPositionStatics* position = positionOf(facts);
        reportError(position ? static_cast<int>(position->m_nCanUseVolume) : -1);
        name("可用大于持仓或不在持仓中, 未导入");
        return 1;
    }
    if (!isNumber)
        name("策略可用量不是数字, 按0导入");
    m_vecList.push_back(record);
    m_vecListDetails.push_back(detail);

    if (!m_vecPositions.empty()) {
        const CPositionStatics* position = positionOf(facts);
        if (!position || position->m_nCanUseVolume < record->m_nStrategyVolume)
            reportError(position ? static_cast<int>(position->m_nCanUseVolume) : -1);
    }
    return 2;
}

CWhiteListImport::StockFacts& CWhiteListImport::factsOf(const std::string& key)
{
    return m_mapStocks[key];
}

const CPositionStatics* CWhiteListImport::positionOf(const StockFacts& facts) const
{
    return facts.position == npos ? nullptr : m_vecPositions[facts.position].get();
}

bool CWhiteListImport::isValid(const std::vector<boost::shared_ptr<CPositionStatics>>& positions,
                               const boost::shared_ptr<CFrameWorkInstrumentWhiteList>& record, int& positionQuantity)
{
    if (!record)
        return false;
    const std::string key = record->m_strExchangeId + record->m_strInstrumentId;
    for (const auto& position : positions) {
        if (!position || position->m_strExchangeId + position->m_strInstrumentId != key)
            continue;
        positionQuantity = static_cast<int>(position->m_nCanUseVolume);
        // A negative quantity is no quantity the strategy could trade.
        return record->m_nStrategyVolume >= 0 && position->m_nCanUseVolume >= record->m_nStrategyVolume;
    }
    return false;
}

QString CWhiteListImport::namedLinesText() const
{
    if (m_vecNamed.empty())
        return QString();
    QStringList lines;
    lines << u("已导入%1行").arg(m_vecList.size());
    for (size_t index = 0; index < m_vecNamed.size() && index < kNamedLinesShown; ++index) {
        const NamedLine& named = m_vecNamed[index];
        // A workbook's cells come joined by tabs; a long line is cut short.
        QString shown = QString(named.text).replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (shown.size() > 40)
            shown = shown.left(40) + u("…");
        lines << u("第%1行 %2: %3").arg(named.number).arg(shown, named.reason);
    }
    if (m_vecNamed.size() > kNamedLinesShown)
        lines << u("等%1行").arg(m_vecNamed.size());
    return lines.join(QLatin1Char('\n'));
}
