// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CFormulaParam.h"
#include "hostapi/support/HostApiExport.h"

#include <QJsonObject>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <vector>

// The saved parameter set of one formula: its name, the account text, the
// formula's own parameter list and the fixed fields that the grid editors
// read and write directly. A negative number and an empty text mean "not
// set", so a fresh set leaves every editor cell as it is. Shared through
// boost::shared_ptr. The record knows neither files nor JSON: its file and
// JSON operations are defined with the collaborators they forward to (see
// below).
// The name is the host's spelling ("Fromula" for formula: the formula's
// expand data, its parameter set), which host code uses; keep it so.
class HOSTAPI_EXPORT CFromulaExpandData
{
public:
    explicit CFromulaExpandData(QString name = QString());

    QString m_strName;
    QString m_strAccount;
    std::vector<CFormulaParam> m_vecParams;

    double m_dBuyLowestPrice = -1;
    int m_nBuyOrderVolume = -1;
    int m_nBuyOrderCount = -1;
    double m_dSellHighestPrice = -1;
    int m_nSellOrderVolume = -1;
    int m_nSellOrderCount = -1;
    double m_dBaseSpread = -1;
    double m_dGridSpacing = -1;
    QString m_strRestoreBeforeEnd;
    int m_nRestorePriceType = -1;
    QString m_strRestoreTime;
    int m_nMaxOrderCountDeviation = -1;
    double m_dBuyBasePrice = -1;
    double m_dSellBasePrice = -1;
    QString m_strCloseFirst;
    int m_nBasePriceType = -1;
    int m_nStockPoolType = -1;
    QString m_strStockPoolSector;
    QString m_strIgnoreSector;
    int m_nReverseOrder = -1;
    double m_dReverseOrderRatio = -1;
    int m_nBuyLevelCount = -1;
    int m_nSellLevelCount = -1;
    double m_dInitBuyRatio = -1;
    double m_dInitSellRatio = -1;
    int m_nInitBuyAmount = -1;
    int m_nInitSellAmount = -1;
    double m_dBuyGridSpacing = -1;
    double m_dSellGridSpacing = -1;
    double m_dBuyAmountStepRatio = -1;
    double m_dSellAmountStepRatio = -1;
    double m_dMaxBuyDrop = -1;
    double m_dMaxSellRise = -1;
    int m_nMinTradeVolume = -1;
    int m_nRatioRestoreBeforeEnd = -1;
    int m_nRatioRestorePriceType = -1;
    QString m_strRatioRestoreTime;
    int m_nUseMaControl = -1;
    double m_dMaRatio = -1;
    int m_nMaPeriod = -1;
    double m_dSlippage = -1;
    int m_nBuySpreadUnit = -1;
    int m_nSellSpreadUnit = -1;
    int m_nBuyGridSpacingUnit = -1;
    int m_nSellGridSpacingUnit = -1;
    double m_dBuyBaseSpread = -1;
    double m_dSellBaseSpread = -1;
    double m_dMaxMarginRatio = -1;
    double m_dFutureBuyLimitPrice = -1;
    double m_dFutureSellLimitPrice = -1;
    int m_nFutureClosePriority = -1;

    // The host's calls for the set's file and its JSON form. The record knows
    // neither: these are declared here and defined beside the collaborators
    // they forward to, saveFile/loadFile/filePath in
    // hostapi/files/CFormulaParamSetFile.cpp, toJson/readJson in
    // hostapi/json/CFormulaParamSetJson.cpp (same library, no include from
    // records/ up into files/ or json/).

    // Writes the whole set (every field and the parameter list) to its file in
    // the host's application-data directory, creating the directory when
    // needed. The file is replaced only once the whole set is written, so a
    // failed save keeps the set saved before. False when the name is empty or
    // the file cannot be written; then *error (when given) names the reason,
    // in the words a trader reads (the system's own message for a failed write).
    bool saveFile(QString* error = nullptr) const;

    // The saved set of the named formula, or null when none was saved or the
    // file cannot be read. The caller owns the new set.
    static boost::shared_ptr<CFromulaExpandData> loadFile(const QString& name);

    // The full path of the named formula's file. The name is hex-encoded
    // (UTF-8 bytes), so no name can leave the directory or clash with another.
    static QString filePath(const QString& name);

    // Every field under its member name, the parameters under "m_vecParams".
    QJsonObject toJson() const;
    // Reads the members present in json (unknown keys are ignored, absent ones
    // keep their value). On a wrong value returns false and sets *error (when
    // given) to "<path>.<member>: ...".
    bool readJson(const QJsonObject& json, const QString& path = QString(), QString* error = nullptr);
};
