#include "hostapi/records/CFromulaExpandData.h"

#include "hostapi/services/CHostDirectories.h"
#include "hostapi/json/CJsonFieldMap.h"
#include "hostapi/json/CJsonReader.h"
#include "hostapi/support/HostLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <log4cxx/logger.h>

#define FIELD(name) {#name, &CFromulaExpandData::name}

namespace {

const CJsonFieldMap<CFromulaExpandData>& fieldMap()
{
    static const CJsonFieldMap<CFromulaExpandData> map{
        FIELD(m_strName),
        FIELD(m_strAccount),
        FIELD(m_dBuyLowestPrice),
        FIELD(m_nBuyOrderVolume),
        FIELD(m_nBuyOrderCount),
        FIELD(m_dSellHighestPrice),
        FIELD(m_nSellOrderVolume),
        FIELD(m_nSellOrderCount),
        FIELD(m_dBaseSpread),
        FIELD(m_dGridSpacing),
        FIELD(m_strRestoreBeforeEnd),
        FIELD(m_nRestorePriceType),
        FIELD(m_strRestoreTime),
        FIELD(m_nMaxOrderCountDeviation),
        FIELD(m_dBuyBasePrice),
        FIELD(m_dSellBasePrice),
        FIELD(m_strCloseFirst),
        FIELD(m_nBasePriceType),
        FIELD(m_nStockPoolType),
        FIELD(m_strStockPoolSector),
        FIELD(m_strIgnoreSector),
        FIELD(m_nReverseOrder),
        FIELD(m_dReverseOrderRatio),
        FIELD(m_nBuyLevelCount),
        FIELD(m_nSellLevelCount),
        FIELD(m_dInitBuyRatio),
        FIELD(m_dInitSellRatio),
        FIELD(m_nInitBuyAmount),
        FIELD(m_nInitSellAmount),
        FIELD(m_dBuyGridSpacing),
        FIELD(m_dSellGridSpacing),
        FIELD(m_dBuyAmountStepRatio),
        FIELD(m_dSellAmountStepRatio),
        FIELD(m_dMaxBuyDrop),
        FIELD(m_dMaxSellRise),
        FIELD(m_nMinTradeVolume),
        FIELD(m_nRatioRestoreBeforeEnd),
        FIELD(m_nRatioRestorePriceType),
        FIELD(m_strRatioRestoreTime),
        FIELD(m_nUseMaControl),
        FIELD(m_dMaRatio),
        FIELD(m_nMaPeriod),
        FIELD(m_dSlippage),
        FIELD(m_nBuySpreadUnit),
        FIELD(m_nSellSpreadUnit),
        FIELD(m_nBuyGridSpacingUnit),
        FIELD(m_nSellGridSpacingUnit),
        FIELD(m_dBuyBaseSpread),
        FIELD(m_dSellBaseSpread),
        FIELD(m_dMaxMarginRatio),
        FIELD(m_dFutureBuyLimitPrice),
        FIELD(m_dFutureSellLimitPrice),
        FIELD(m_nFutureClosePriority),
    };
    return map;
}

const QString kParamsKey = QStringLiteral("m_vecParams");

} // namespace

CFromulaExpandData::CFromulaExpandData(QString name) : m_strName(std::move(name)) {}

QString CFromulaExpandData::filePath(const QString& name)
{
    const QString encoded = QString::fromLatin1(name.toUtf8().toHex());
    return QDir(CHostDirectories::instance()->appDataDir())
        .filePath(QStringLiteral("formula_") + encoded + QStringLiteral(".json"));
}

QJsonObject CFromulaExpandData::toJson() const
{
    QJsonObject json;
    fieldMap().write(*this, json);
    QJsonArray params;
    for (const CFormulaParam& param : m_vecParams)
        params.append(param.toJson());
    json.insert(kParamsKey, params);
    return json;
}

bool CFromulaExpandData::readJson(const QJsonObject& json, const QString& path, QString* error)
{
    try {
        fieldMap().read(json, *this, path);
        if (json.contains(kParamsKey)) {
            const QString paramsPath = CJsonReader::join(path, kParamsKey);
            const QJsonArray params = CJsonReader::toArray(json.value(kParamsKey), paramsPath);
            std::vector<CFormulaParam> read;
            for (int i = 0; i < params.size(); ++i) {
                const QString itemPath = CJsonReader::index(paramsPath, i);
                CFormulaParam param;
                QString paramError;
                if (!param.readJson(CJsonReader::toObject(params.at(i), itemPath), itemPath, &paramError))
                    throw CJsonReader::Error{paramError};
                read.push_back(param);
            }
            m_vecParams = std::move(read);
        }
    } catch (const CJsonReader::Error& e) {
        if (error)
            *error = e.m_strMessage;
        return false;
    }
    return true;
}

bool CFromulaExpandData::saveFile(QString* error) const
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (m_strName.isEmpty())
        return fail(QString::fromUtf8("参数集没有公式名称"));
    const QString path = filePath(m_strName);
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir())
        return fail(QString::fromUtf8("无法创建目录%1").arg(QDir::toNativeSeparators(dir)));
    // QSaveFile writes a temporary file beside the target and renames it over
    // the target on commit. Every write and the flush are checked first: a
    // short write on a full disk must not be committed, or the old set would be
    // replaced by a truncated one.
    QSaveFile file(path);
    const QString shownPath = QDir::toNativeSeparators(path);
    auto writeFailed = [&]() { return QString::fromUtf8("写入文件%1失败: %2").arg(shownPath, file.errorString()); };
    if (!file.open(QIODevice::WriteOnly))
        return fail(writeFailed());
    const QByteArray bytes = QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = writeFailed();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(writeFailed());
    return true;
}

boost::shared_ptr<CFromulaExpandData> CFromulaExpandData::loadFile(const QString& name)
{
    if (name.isEmpty())
        return {};
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    QString error;
    boost::shared_ptr<CFromulaExpandData> data(new CFromulaExpandData(name));
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        error = QStringLiteral("not a JSON object");
    } else if (data->readJson(doc.object(), QString(), &error) && data->m_strName == name) {
        return data;
    } else if (error.isEmpty()) {
        error = QStringLiteral("saved for another formula");
    }
    LOG4CXX_WARN(hostLogger(), "ignoring saved parameter set " << file.fileName().toStdString() << ": "
                                                               << error.toStdString());
    return {};
}
