// SPDX-License-Identifier: MIT
#include "hostapi/profile/CHostProfile.h"

#include "hostapi/files/CRegularFile.h"

#include "hostapi/json/CJsonFieldMap.h"
#include "hostapi/json/CJsonReader.h"
#include "hostapi/records/BackTestParamFields.h"
#include "hostapi/records/FrameWorkInstrumentWhiteListFields.h"
#include "hostapi/records/TradeInterfaceDataFields.h"
#include "hostapi/records/TradeStrategyDataFields.h"
#include "hostapi/services/CAlgorithmAuthorityConfig.h"
#include "hostapi/services/CAppConfig.h"
#include "hostapi/services/CBarFileCatalog.h"
#include "hostapi/services/CDataCenter.h"
#include "hostapi/services/CExchangeClient.h"
#include "hostapi/services/CFormulaManager.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CHostDirectories.h"
#include "hostapi/services/CSectorManager.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/services/CUserConfig.h"
#include "hostapi/services/CUserDll.h"
#include "hostapi/services/TraderCenter.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <map>
#include <set>

namespace {

using R = CJsonReader;

// The field map is built on the first call and then shared by all records read later; the three
// functions below do the same for their types.
const CJsonFieldMap<TradeInterfaceData>& tradeFields()
{
    static const CJsonFieldMap<TradeInterfaceData> map(tradeInterfaceDataFields());
    return map;
}

const CJsonFieldMap<CTradeStrategyData>& strategyFields()
{
    static const CJsonFieldMap<CTradeStrategyData> map(tradeStrategyDataFields());
    return map;
}

const CJsonFieldMap<BackTestParam>& backTestFields()
{
    static const CJsonFieldMap<BackTestParam> map(backTestParamFields());
    return map;
}

const CJsonFieldMap<CFrameWorkInstrumentWhiteList>& stockFields()
{
    static const CJsonFieldMap<CFrameWorkInstrumentWhiteList> map(frameWorkInstrumentWhiteListFields());
    return map;
}

// Whether key is present and not null: the keys that hold a
// pointer accept null as "none".
bool present(const QJsonObject& object, const QString& key)
{
    return object.contains(key) && !object.value(key).isNull();
}

// A missing key reads as an empty array, so callers can loop over an optional section without a
// check. A null value counts as present here, unlike in present(), and goes to toArray.
QJsonArray arrayOf(const QJsonObject& object, const QString& key, const QString& path)
{
    return object.contains(key) ? R::toArray(object.value(key), R::join(path, key)) : QJsonArray();
}

// Follows the same rule as arrayOf: missing means empty.
QJsonObject objectOf(const QJsonObject& object, const QString& key, const QString& path)
{
    return object.contains(key) ? R::toObject(object.value(key), R::join(path, key)) : QJsonObject();
}

// For keys that have no default, such as an account's key or an instrument's code. Optional values
// go through R::read instead, which gets a variable already holding the default.
QString requiredString(const QJsonObject& object, const QString& key, const QString& path)
{
    return R::toQString(R::required(object, key, path), R::join(path, key));
}

// State shared by the sections of one load.
class CProfileLoad
{
public:
    // An empty baseDir means that the JSON did not come from a file. directory() then leaves
    // relative paths as they are, while readInstruments falls back on the current directory.
    explicit CProfileLoad(QString baseDir) : m_strBaseDir(std::move(baseDir)) {}

    void run(const QJsonObject& root);

private:
    void readSettings(const QJsonObject& root);
    void readUserConfig(const QJsonObject& root);
    void readAccounts(const QJsonObject& root);
    void readInstruments(const QJsonObject& root);
    void readSectors(const QJsonObject& root);
    void readCatalogs(const QJsonObject& root);
    void readFormulas(const QJsonObject& root);
    void readFrameworks(const QJsonObject& root);
    void readStrategyTrades(const QJsonObject& root);
    void readFrameworkEntries(const QJsonObject& root);

    QString directory(const QJsonObject& dirs, const QString& key, const QString& path) const;
    boost::shared_ptr<CSector> readSector(const QJsonObject& json, const QString& path) const;
    boost::shared_ptr<CFormulaCatalogDetail> readCatalogEntry(const QJsonObject& json, const QString& path) const;
    std::vector<CFormulaParam> readParams(const QJsonArray& params, const QString& path) const;
    void readStocks(const QJsonObject& json, const QString& key, const QString& path,
                    const boost::shared_ptr<CAccountInfo>& defaultInfo,
                    std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>& out) const;

    QString m_strBaseDir;
    // Null while the profile has given no userConfig. readUserConfig creates it, readAccounts adds
    // the accounts and publishes it.
    boost::shared_ptr<CUserConfig> m_pUserConfig;
    // Account key to its info, for the records that name an account.
    std::map<std::string, boost::shared_ptr<CAccountInfo>> m_mapAccountInfos;
};

void CProfileLoad::run(const QJsonObject& root)
{
    readSettings(root);
    readUserConfig(root);
    // Has to run even for a profile without accounts, because it is also the step that publishes
    // the user config.
    readAccounts(root);
    readInstruments(root);
    readSectors(root);
    readCatalogs(root);
    readFormulas(root);
    readFrameworks(root);
    readStrategyTrades(root);
    readFrameworkEntries(root);
}

// Gives an empty string when the key is missing. A relative path is taken from the profile's
// folder: with the base /data/p, "../cfg" becomes /data/cfg. Absolute paths are returned as
// written.
QString CProfileLoad::directory(const QJsonObject& dirs, const QString& key, const QString& path) const
{
    QString dir;
    R::read(dirs, key, path, dir);
    if (dir.isEmpty() || QDir::isAbsolutePath(dir) || m_strBaseDir.isEmpty())
        return dir;
    return QDir::cleanPath(QDir(m_strBaseDir).filePath(dir));
}

// Passes each setting on with its default when the profile omits it, except tradingTime and
// exchangeTicks, which then stay as reset left them. The defaults used here, client type 1 and
// commission lookup on, are the same as in reset and have to change together with it.
void CProfileLoad::readSettings(const QJsonObject& root)
{
    int clientType = 1;
    R::read(root, QStringLiteral("clientType"), QString(), clientType);
    CAppConfig::instance()->setClientType(clientType);

    if (root.contains(QStringLiteral("tradingTime"))) {
        const QString mode = R::toQString(root.value(QStringLiteral("tradingTime")), QStringLiteral("tradingTime"));
        static const std::map<QString, CFormulaManager::ETradingTime> modes{
            {QStringLiteral("sessions"), CFormulaManager::eTradingTimeSessions},
            {QStringLiteral("always"), CFormulaManager::eTradingTimeAlways},
            {QStringLiteral("never"), CFormulaManager::eTradingTimeNever},
        };
        const auto it = modes.find(mode);
        // The call to fail must leave the function by its exception: the line after it reads
        // through the iterator, which at this point would be the end of the map.
        if (it == modes.end())
            R::fail(QStringLiteral("tradingTime"), QStringLiteral("expected \"always\", \"never\" or \"sessions\""));
        CFormulaManager::instance()->setTradingTime(it->second);
    }

    // At the top level the key and the path for messages are the same text, so one string serves
    // as both. The other sections do likewise.
    const QString dirsPath = QStringLiteral("directories");
    const QJsonObject dirs = objectOf(root, dirsPath, QString());
    CHostDirectories::instance()->setConfigDir(directory(dirs, QStringLiteral("config"), dirsPath));
    CHostDirectories::instance()->setAppDataDir(directory(dirs, QStringLiteral("appData"), dirsPath));

    bool commissionLookup = true;
    R::read(root, QStringLiteral("commissionLookup"), QString(), commissionLookup);
    TraderCenter::instance()->setCommissionLookup(commissionLookup);

    const QString ticksPath = QStringLiteral("exchangeTicks");
    const QJsonObject ticks = objectOf(root, ticksPath, QString());
    // Each member name is a code and its value the price tick, so "ABC": 0.2 sets a tick of 0.2
    // for ABC.
    for (auto it = ticks.begin(); it != ticks.end(); ++it)
        CExchangeClient::instance()->setCodePriceTick(it.key(), R::toDouble(it.value(), R::join(ticksPath, it.key())));

    const QString localPath = QStringLiteral("localFrameworks");
    const QJsonArray local = arrayOf(root, localPath, QString());
    QStringList names;
    for (int i = 0; i < local.size(); ++i)
        names << R::toQString(local.at(i), R::index(localPath, i));
    CUserDll::instance()->setStrategyDll(names);
}

// Reads the user's text, rights and denied strategies into a new config, but does not publish it,
// since the account list is still empty. For a missing or null section m_pUserConfig stays null,
// and that null is what readAccounts publishes.
void CProfileLoad::readUserConfig(const QJsonObject& root)
{
    const QString path = QStringLiteral("userConfig");
    if (!present(root, path))
        return;
    const QJsonObject json = R::toObject(root.value(path), path);
    m_pUserConfig.reset(new CUserConfig);
    R::read(json, QStringLiteral("userText"), path, m_pUserConfig->m_strUserText);

    const QString rightsPath = R::join(path, QStringLiteral("rights"));
    const QJsonObject rights = objectOf(json, QStringLiteral("rights"), path);
    // Pairs a JSON key with the member it sets, by pointer to member, so a new right needs just
    // one more row. A right that the JSON leaves out keeps the value a new CUserConfig has.
    const std::pair<const char*, bool CUserConfig::*> names[] = {
        {"hasSystemStrategyAuth", &CUserConfig::m_bSystemStrategyAuth},
        {"hasShowSystemStrategyAuth", &CUserConfig::m_bShowSystemStrategyAuth},
        {"hasShowMineStrategyAuth", &CUserConfig::m_bShowMineStrategyAuth},
        {"hasShowTradeFrameworkPermission", &CUserConfig::m_bShowTradeFrameworkPermission},
        {"hasLocalShowTradeFrameworkPermission", &CUserConfig::m_bLocalShowTradeFrameworkPermission},
        {"hasLocalFileSignalFrameWorkDbfAuth", &CUserConfig::m_bLocalFileSignalFrameWorkDbfAuth},
    };
    for (const auto& right : names)
        R::read(rights, QString::fromLatin1(right.first), rightsPath, (*m_pUserConfig).*(right.second));

    const QString deniedPath = R::join(path, QStringLiteral("deniedStrategies"));
    const QJsonArray denied = arrayOf(json, QStringLiteral("deniedStrategies"), path);
    for (int i = 0; i < denied.size(); ++i)
        m_pUserConfig->m_setDeniedStrategies.insert(R::toQString(denied.at(i), R::index(deniedPath, i)));
}

// Makes one CAccountInfo per account and shares it between the lookup map, the account's data and,
// later, the stocks of framework entries. inUserConfig and inDataCenter are independent, so a
// profile can describe an account that one place knows and the other does not.
void CProfileLoad::readAccounts(const QJsonObject& root)
{
    const QString listPath = QStringLiteral("accounts");
    const QJsonArray accounts = arrayOf(root, listPath, QString());
    for (int i = 0; i < accounts.size(); ++i) {
        const QString path = R::index(listPath, i);
        const QJsonObject json = R::toObject(accounts.at(i), path);
        const std::string key = requiredString(json, QStringLiteral("key"), path).toStdString();
        const int type = R::toInt(R::required(json, QStringLiteral("type"), path), R::join(path, QStringLiteral("type")));
        // Without this check the assignment to m_mapAccountInfos below would replace the first
        // account's info, and records naming the key would get the second one.
        if (m_mapAccountInfos.count(key))
            R::fail(R::join(path, QStringLiteral("key")), QStringLiteral("duplicate account key"));
        // The names fall back in a chain: displayId on key, display on displayId. With key "a1"
        // and only displayId "A-1" given, display is "A-1" too; with neither given, both are "a1".
        std::string displayId = key;
        R::read(json, QStringLiteral("displayId"), path, displayId);
        std::string display = displayId;
        R::read(json, QStringLiteral("display"), path, display);
        // The four switches start as true, so a profile names one only to take something away from
        // the account.
        bool inUserConfig = true;
        bool inDataCenter = true;
        bool hasAccountInfo = true;
        bool modelTrading = true;
        R::read(json, QStringLiteral("inUserConfig"), path, inUserConfig);
        R::read(json, QStringLiteral("inDataCenter"), path, inDataCenter);
        R::read(json, QStringLiteral("hasAccountInfo"), path, hasAccountInfo);
        R::read(json, QStringLiteral("modelTrading"), path, modelTrading);

        boost::shared_ptr<CAccountInfo> info(new CAccountInfo(key, type, display));
        // Stored whatever the switches say, so a framework entry can refer to an account that is
        // in neither the user config nor the data centre.
        m_mapAccountInfos[key] = info;
        CAlgorithmAuthorityConfig::instance()->setModelAuthority(key, modelTrading);

        boost::shared_ptr<CAccountData> data(new CAccountData);
        // With hasAccountInfo false the data goes out without its info, although the account can
        // still be found through the map.
        if (hasAccountInfo)
            data->m_pAccountInfo = info;
        R::read(json, QStringLiteral("usableCash"), path, data->m_dUsableCash);

        const QString positionsPath = R::join(path, QStringLiteral("positions"));
        const QJsonArray positions = arrayOf(json, QStringLiteral("positions"), path);
        for (int p = 0; p < positions.size(); ++p) {
            const QString posPath = R::index(positionsPath, p);
            const QJsonObject pos = R::toObject(positions.at(p), posPath);
            boost::shared_ptr<CPositionStatics> position(new CPositionStatics);
            position->m_strExchangeId = requiredString(pos, QStringLiteral("market"), posPath).toStdString();
            position->m_strInstrumentId = requiredString(pos, QStringLiteral("code"), posPath).toStdString();
            // The three volumes are read independently. One that is left out keeps the value of a
            // new CPositionStatics and is not derived from the others: a volume of 500 alone does
            // not make 500 usable.
            R::read(pos, QStringLiteral("volume"), posPath, position->m_nVolume);
            R::read(pos, QStringLiteral("canUse"), posPath, position->m_nCanUseVolume);
            R::read(pos, QStringLiteral("enable"), posPath, position->m_nEnableVolume);
            data->m_vecPositions.push_back(position);
        }

        const QString ratesPath = R::join(path, QStringLiteral("commissions"));
        const QJsonObject rates = objectOf(json, QStringLiteral("commissions"), path);
        // The member names become the map keys as written, and each value must be a number.
        for (auto it = rates.begin(); it != rates.end(); ++it)
            data->m_mapCommissions[it.key().toStdString()] = R::toDouble(it.value(), R::join(ratesPath, it.key()));

        // The data has been read in full by now even if it is not stored, so a bad position in an
        // account with inDataCenter false still fails the load.
        if (inDataCenter)
            TraderCenter::instance()->dataCenter()->setAccountData(key, data);
        // Accounts are appended in the order of the profile. Without a userConfig section there is
        // no list to append to and the switch has no effect.
        if (inUserConfig && m_pUserConfig)
            m_pUserConfig->m_vecAccounts.push_back(
                boost::shared_ptr<CAccount>(new CAccount(key, type, displayId, display)));
    }
    // Published once the account list is complete. A null config is passed on as well, which is
    // the state reset has already set.
    setUserConfig(m_pUserConfig);
}

void CProfileLoad::readInstruments(const QJsonObject& root)
{
    const QString listPath = QStringLiteral("instruments");
    const QJsonArray instruments = arrayOf(root, listPath, QString());
    for (int i = 0; i < instruments.size(); ++i) {
        const QString path = R::index(listPath, i);
        const QJsonObject json = R::toObject(instruments.at(i), path);
        boost::shared_ptr<CInstrumentDetail> detail(new CInstrumentDetail);
        detail->m_strExchangeId = requiredString(json, QStringLiteral("market"), path).toStdString();
        detail->m_strInstrumentId = requiredString(json, QStringLiteral("code"), path).toStdString();
        // The fields from here on are optional; one that is left out keeps the value of a new
        // CInstrumentDetail.
        R::read(json, QStringLiteral("name"), path, detail->m_strInstrumentName);
        R::read(json, QStringLiteral("priceTick"), path, detail->m_dPriceTick);
        R::read(json, QStringLiteral("price"), path, detail->m_dPrice);
        R::read(json, QStringLiteral("unit"), path, detail->m_strUnit);
        R::read(json, QStringLiteral("minTradeUnit"), path, detail->m_nMinTradeUnit);
        R::read(json, QStringLiteral("upLimit"), path, detail->m_dUpLimitPrice);
        R::read(json, QStringLiteral("downLimit"), path, detail->m_dDownLimitPrice);
        const QString typesPath = R::join(path, QStringLiteral("stockTypes"));
        const QJsonArray types = arrayOf(json, QStringLiteral("stockTypes"), path);
        for (int t = 0; t < types.size(); ++t)
            detail->m_vecStockTypes.push_back(R::toInt(types.at(t), R::index(typesPath, t)));
        // Our addition: the instrument's history for the back-test, a path
        // taken from the profile's folder like the directories.
        QString barsFile;
        R::read(json, QStringLiteral("barsFile"), path, barsFile);
        // Unlike directory(), this makes the path absolute even without a profile folder. With the
        // base /data/p, "bars/a.csv" becomes /data/p/bars/a.csv.
        if (!barsFile.isEmpty() && !QDir::isAbsolutePath(barsFile))
            barsFile = QDir(m_strBaseDir.isEmpty() ? QDir::currentPath() : m_strBaseDir).absoluteFilePath(barsFile);
        // The catalogue's key is market and code joined without a separator: market "SH" and code
        // "600000" give "SH600000". Code that looks a file up has to build the key the same way.
        // An instrument without barsFile is entered too, with an empty path.
        CBarFileCatalog::instance()->setBarsFile(
            QString::fromStdString(detail->m_strExchangeId + detail->m_strInstrumentId), QDir::cleanPath(barsFile));
        CStockManager::instance()->addInstrument(detail);
    }
}

// Calls itself for the children, so the tree can be as deep as the JSON nests it. The path grows
// with each level and lets a message point at the exact child. A missing type counts as 0, and a
// missing children list makes a leaf.
boost::shared_ptr<CSector> CProfileLoad::readSector(const QJsonObject& json, const QString& path) const
{
    int type = 0;
    R::read(json, QStringLiteral("type"), path, type);
    boost::shared_ptr<CSector> sector(new CSector(requiredString(json, QStringLiteral("name"), path), type));
    const QString childrenPath = R::join(path, QStringLiteral("children"));
    const QJsonArray children = arrayOf(json, QStringLiteral("children"), path);
    for (int i = 0; i < children.size(); ++i) {
        const QString childPath = R::index(childrenPath, i);
        sector->addChild(readSector(R::toObject(children.at(i), childPath), childPath));
    }
    return sector;
}

// The top level has another shape than the nested ones: the member name is the sector's name, the
// value is directly the array of its children, and the type is fixed at 0. QJsonObject keeps its
// keys sorted, so sectors are added by name and not in the order of the file.
void CProfileLoad::readSectors(const QJsonObject& root)
{
    const QString sectorsPath = QStringLiteral("sectors");
    const QJsonObject sectors = objectOf(root, sectorsPath, QString());
    for (auto it = sectors.begin(); it != sectors.end(); ++it) {
        const QString path = R::join(sectorsPath, it.key());
        const QJsonArray children = R::toArray(it.value(), path);
        boost::shared_ptr<CSector> sector(new CSector(it.key(), 0));
        for (int i = 0; i < children.size(); ++i) {
            const QString childPath = R::index(path, i);
            sector->addChild(readSector(R::toObject(children.at(i), childPath), childPath));
        }
        CSectorManager::instance()->addSector(sector);
    }
}

// The key "folder" decides what the entry is. If it is there, its value is the folder's name and
// "name" is not looked at; otherwise the entry is a formula and must have a name. So a folder
// "Mine" whose children are one object with the name "A" gives a folder holding the formula A,
// with model and script type 0.
boost::shared_ptr<CFormulaCatalogDetail> CProfileLoad::readCatalogEntry(const QJsonObject& json,
                                                                        const QString& path) const
{
    if (json.contains(QStringLiteral("folder"))) {
        const QString name = R::toQString(json.value(QStringLiteral("folder")), R::join(path, QStringLiteral("folder")));
        boost::shared_ptr<CFormulaCatalogDetail> folder(new CFormulaCatalogDetail(name, CFormulaCatalogDetail::kFolder));
        const QString childrenPath = R::join(path, QStringLiteral("children"));
        const QJsonArray children = arrayOf(json, QStringLiteral("children"), path);
        for (int i = 0; i < children.size(); ++i) {
            const QString childPath = R::index(childrenPath, i);
            folder->addChild(readCatalogEntry(R::toObject(children.at(i), childPath), childPath));
        }
        return folder;
    }
    const QString name = requiredString(json, QStringLiteral("name"), path);
    int scriptType = 0;
    int modelType = 0;
    R::read(json, QStringLiteral("scriptType"), path, scriptType);
    R::read(json, QStringLiteral("modelType"), path, modelType);
    // The constructor takes the model type before the script type, the reverse of the order they
    // are read in. Both are int, so swapping them would still compile.
    return boost::shared_ptr<CFormulaCatalogDetail>(
        new CFormulaCatalogDetail(name, CFormulaCatalogDetail::kFormula, modelType, scriptType));
}

void CProfileLoad::readCatalogs(const QJsonObject& root)
{
    CFormulaOperateManager* manager = CFormulaOperateManager::instance();
    const QString namesPath = QStringLiteral("catalogNames");
    const QJsonObject names = objectOf(root, namesPath, QString());
    for (auto it = names.begin(); it != names.end(); ++it) {
        bool isNumber = false;
        // JSON member names are strings, so the catalogue's number is parsed from the name: "3"
        // names catalogue 3. A member whose name is not a number is passed over.
        const int catalog = it.key().toInt(&isNumber);
        if (isNumber)
            manager->setCatalogName(catalog, R::toQString(it.value(), R::join(namesPath, it.key())));
    }

    const QString catalogsPath = QStringLiteral("catalogs");
    const QJsonObject catalogs = objectOf(root, catalogsPath, QString());
    for (auto it = catalogs.begin(); it != catalogs.end(); ++it) {
        const QString path = R::join(catalogsPath, it.key());
        const QJsonArray entries = R::toArray(it.value(), path);
        // The catalogue itself is a folder node named after its member, with the entries of the
        // array as its children. It is handed to the manager after the whole tree below it has
        // been read.
        boost::shared_ptr<CFormulaCatalogDetail> catalog(
            new CFormulaCatalogDetail(it.key(), CFormulaCatalogDetail::kFolder));
        for (int i = 0; i < entries.size(); ++i) {
            const QString entryPath = R::index(path, i);
            catalog->addChild(readCatalogEntry(R::toObject(entries.at(i), entryPath), entryPath));
        }
        manager->addCatalog(catalog);
    }
}

// Reads the parameters in the order of the array and stops at the first bad one.
std::vector<CFormulaParam> CProfileLoad::readParams(const QJsonArray& params, const QString& path) const
{
    std::vector<CFormulaParam> read;
    for (int i = 0; i < params.size(); ++i) {
        const QString paramPath = R::index(path, i);
        CFormulaParam param;
        QString error;
        // readJson reports a problem by its return value and a text. Throwing that text as an
        // Error brings it to the same handler in loadDocument as the problems found by
        // CJsonReader.
        if (!param.readJson(R::toObject(params.at(i), paramPath), paramPath, &error))
            throw R::Error{error};
        read.push_back(param);
    }
    return read;
}

void CProfileLoad::readFormulas(const QJsonObject& root)
{
    const QString listPath = QStringLiteral("formulas");
    const QJsonArray formulas = arrayOf(root, listPath, QString());
    for (int i = 0; i < formulas.size(); ++i) {
        const QString path = R::index(listPath, i);
        const QJsonObject json = R::toObject(formulas.at(i), path);
        boost::shared_ptr<CFormulaDetail> formula(new CFormulaDetail);
        formula->m_strName = requiredString(json, QStringLiteral("name"), path);
        R::read(json, QStringLiteral("mainCode"), path, formula->m_strMainCode);
        R::read(json, QStringLiteral("period"), path, formula->m_nPeriod);
        R::read(json, QStringLiteral("language"), path, formula->m_eLanguage);
        // An object makes a BackTestParam and fills it through the field map. With a missing or
        // null key the formula keeps the pointer it was created with.
        if (present(json, QStringLiteral("backTest"))) {
            const QString backTestPath = R::join(path, QStringLiteral("backTest"));
            formula->m_pBackTestParam = std::make_shared<BackTestParam>();
            backTestFields().read(R::toObject(json.value(QStringLiteral("backTest")), backTestPath),
                                  *formula->m_pBackTestParam, backTestPath);
        }
        // Read once and used twice: registered with the formula here, and copied into the default
        // set below.
        const std::vector<CFormulaParam> params =
            readParams(arrayOf(json, QStringLiteral("params"), path), R::join(path, QStringLiteral("params")));
        CFormulaOperateManager::instance()->addFormula(formula, params);
        // The fixed fields of the default set (the grid strategies' cells).
        const QString expandKey = QStringLiteral("expandData");
        if (present(json, expandKey)) {
            const QString expandPath = R::join(path, expandKey);
            CFromulaExpandData defaults(formula->m_strName);
            QString error;
            if (!defaults.readJson(R::toObject(json.value(expandKey), expandPath), expandPath, &error))
                throw R::Error{error};
            // Assigned after readJson, so that the formula's own name and parameters win over
            // whatever the expandData object carries for them.
            defaults.m_strName = formula->m_strName;
            defaults.m_vecParams = params;
            CFormulaOperateManager::instance()->setDefaultExpandData(defaults);
        }
    }
}

// Registers each framework by name with its texts, in the order of the profile, and a flag that is
// false unless given.
void CProfileLoad::readFrameworks(const QJsonObject& root)
{
    const QString listPath = QStringLiteral("frameworks");
    const QJsonArray frameworks = arrayOf(root, listPath, QString());
    for (int i = 0; i < frameworks.size(); ++i) {
        const QString path = R::index(listPath, i);
        const QJsonObject json = R::toObject(frameworks.at(i), path);
        const std::string name = requiredString(json, QStringLiteral("name"), path).toStdString();
        boost::shared_ptr<CInterfaceWhiteListEntry> entry(new CInterfaceWhiteListEntry);
        const QString textsPath = R::join(path, QStringLiteral("texts"));
        const QJsonArray texts = arrayOf(json, QStringLiteral("texts"), path);
        for (int t = 0; t < texts.size(); ++t)
            entry->m_vecTexts.push_back(R::toStdString(texts.at(t), R::index(textsPath, t)));
        bool firstAutoBalance = false;
        R::read(json, QStringLiteral("firstAutoBalance"), path, firstAutoBalance);
        CTradeFrameworkSource::instance()->addFramework(name, entry, firstAutoBalance);
    }
}

// Works in two passes. A record with a positive id is inserted at once under that id; one with 0
// or less waits until the loop is over. For the ids 0, 5 and 3 the order is 5, 3 and then the
// first record. That way all fixed ids are in place before addStrategy deals with the records that
// have none.
void CProfileLoad::readStrategyTrades(const QJsonObject& root)
{
    const QString listPath = QStringLiteral("strategyTrades");
    const QJsonArray trades = arrayOf(root, listPath, QString());
    std::set<int> ids;
    std::vector<boost::shared_ptr<CTradeStrategyData>> withoutId;
    for (int i = 0; i < trades.size(); ++i) {
        const QString path = R::index(listPath, i);
        const QJsonObject json = R::toObject(trades.at(i), path);
        boost::shared_ptr<CTradeStrategyData> record(new CTradeStrategyData);
        strategyFields().read(json, *record, path);
        const QString paramsKey = QStringLiteral("m_pParams");
        if (present(json, paramsKey)) {
            const QString paramsPath = R::join(path, paramsKey);
            // The new data starts with the strategy's name, so the field map has to have read
            // m_strName before this point.
            record->m_pParams.reset(new CFromulaExpandData(record->m_strName));
            QString error;
            if (!record->m_pParams->readJson(R::toObject(json.value(paramsKey), paramsPath), paramsPath, &error))
                throw R::Error{error};
        }
        if (record->m_nId <= 0) {
            withoutId.push_back(record);
            continue;
        }
        // insert returns false in second for an id already seen: with the ids 5, 3, 5 the third
        // record fails, and the message points at its m_nId.
        if (!ids.insert(record->m_nId).second)
            R::fail(R::join(path, QStringLiteral("m_nId")), QStringLiteral("duplicate id"));
        CStrategyTradeManager::instance()->insertStrategy(record);
    }
    for (const auto& record : withoutId)
        CStrategyTradeManager::instance()->addStrategy(record);
}

// Reads one list of stocks into out, used for both lists of a framework entry. A stock's account
// has three cases: without the key it gets defaultInfo, the account of the entry; with null it
// gets none; with a string it gets the account of that key, which must be among the profile's
// accounts.
void CProfileLoad::readStocks(const QJsonObject& json, const QString& key, const QString& path,
                              const boost::shared_ptr<CAccountInfo>& defaultInfo,
                              std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>& out) const
{
    const QString listPath = R::join(path, key);
    const QJsonArray stocks = arrayOf(json, key, path);
    for (int i = 0; i < stocks.size(); ++i) {
        const QString stockPath = R::index(listPath, i);
        const QJsonObject stockJson = R::toObject(stocks.at(i), stockPath);
        boost::shared_ptr<CFrameWorkInstrumentWhiteList> stock(new CFrameWorkInstrumentWhiteList);
        stockFields().read(stockJson, *stock, stockPath);
        // Set after the field map has run, so the entry's account is the starting point whatever
        // that read left in the pointer.
        stock->m_pAccountInfo = defaultInfo;
        const QString infoKey = QStringLiteral("m_pAccountInfo");
        // Asks contains() and not present(), because null has a meaning of its own here: it takes
        // the default account away again.
        if (stockJson.contains(infoKey)) {
            const QString infoPath = R::join(stockPath, infoKey);
            if (stockJson.value(infoKey).isNull()) {
                stock->m_pAccountInfo.reset();
            } else {
                const auto it = m_mapAccountInfos.find(R::toStdString(stockJson.value(infoKey), infoPath));
                if (it == m_mapAccountInfos.end())
                    R::fail(infoPath, QStringLiteral("unknown account key"));
                stock->m_pAccountInfo = it->second;
            }
        }
        out.push_back(stock);
    }
}

// Uses the same two passes as readStrategyTrades, but looks for duplicates in the source itself,
// which reset has emptied before the load.
void CProfileLoad::readFrameworkEntries(const QJsonObject& root)
{
    const QString listPath = QStringLiteral("frameworkEntries");
    const QJsonArray entries = arrayOf(root, listPath, QString());
    CTradeFrameworkSource* source = CTradeFrameworkSource::instance();
    std::vector<boost::shared_ptr<TradeInterfaceData>> withoutId;
    for (int i = 0; i < entries.size(); ++i) {
        const QString path = R::index(listPath, i);
        const QJsonObject json = R::toObject(entries.at(i), path);
        boost::shared_ptr<TradeInterfaceData> record(new TradeInterfaceData);
        tradeFields().read(json, *record, path);
        // A key that matches no account is accepted here, unlike in a stock: the entry's stocks
        // then start without an account info.
        const auto info = m_mapAccountInfos.find(record->m_strAccountKey);
        const boost::shared_ptr<CAccountInfo> accountInfo =
            info == m_mapAccountInfos.end() ? boost::shared_ptr<CAccountInfo>() : info->second;
        readStocks(json, QStringLiteral("m_vecStocks"), path, accountInfo, record->m_vecStocks);
        readStocks(json, QStringLiteral("m_vecWhiteList"), path, accountInfo, record->m_vecWhiteList);
        // Name and account key together identify an entry, so one name may appear under two
        // accounts. The comparison covers what is already inserted, that is the earlier entries
        // with a positive id; those waiting in withoutId are not in the source yet.
        if (source->checkInterface(record->m_strName, record->m_strAccountKey))
            R::fail(path, QStringLiteral("duplicate m_strName and m_strAccountKey"));
        for (const auto& stored : source->interfaces()) {
            // Only positive ids are compared, because 0 or less stands for no id and several
            // records may share it.
            if (record->m_nId > 0 && stored->m_nId == record->m_nId)
                R::fail(R::join(path, QStringLiteral("m_nId")), QStringLiteral("duplicate id"));
        }
        if (record->m_nId <= 0)
            withoutId.push_back(record);
        else
            source->insertInterface(record);
    }
    QString error;
    for (const auto& record : withoutId) {
        // The waiting records no longer know their index in the array, so the message carries the
        // path of the whole list together with the reason from addInterface.
        if (!source->addInterface(record, error, true))
            R::fail(listPath, error);
    }
}

} // namespace

namespace {

// What follows "cannot be read" in the message of a profile that was not
// read; nothing for a missing file, whose message says enough.
QString unreadReason(const CRegularFile& file)
{
    switch (file.result()) {
    case CRegularFile::eFolder:
        return QStringLiteral(": a folder, not a file");
    case CRegularFile::eNotRegular:
        return QStringLiteral(": not a regular file");
    case CRegularFile::eTooLarge:
        return QStringLiteral(": larger than %1 MB").arg(CHostProfile::kMaxFileSize >> 20);
    case CRegularFile::eNoPermission:
        return QStringLiteral(": permission denied");
    case CRegularFile::eOpenFailed:
    case CRegularFile::eReadFailed:
        return QStringLiteral(": ") + file.systemError();
    default:
        return QString();
    }
}

} // namespace

bool CHostProfile::load(const QString& path, QString* error)
{
    const CRegularFile file(path, kMaxFileSize);
    if (!file.isRead()) {
        reset();
        if (error)
            *error = path + QStringLiteral(": cannot be read") + unreadReason(file);
        return false;
    }
    return loadDocument(file.bytes(), QFileInfo(path).absolutePath(), error);
}

// As in load, error may be null; the return value is then the only answer.
bool CHostProfile::loadJson(const QByteArray& json, QString* error)
{
    return loadDocument(json, QString(), error);
}

// Returns true with error cleared, or false with the services at their defaults and error holding
// the first problem met.
bool CHostProfile::loadDocument(const QByteArray& json, const QString& baseDir, QString* error)
{
    // Done before reading, so that a section missing from the JSON means the default and not a
    // leftover of the last profile.
    reset();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    QString message;
    if (parseError.error != QJsonParseError::NoError) {
        // Turns the parser's byte offset into a line and column counted from 1. Take an opening
        // brace, a line break and then "a" x, with the offset 6 at the x: the 6 bytes before it
        // hold one break, so the line is 2; that break is at index 1, so the column is 6 - 2 + 1 =
        // 5. On the first line lastIndexOf gives -1 and the column is the offset plus 1. Columns
        // count bytes, not characters.
        const QByteArray before = json.left(parseError.offset);
        const int line = before.count('\n') + 1;
        const int column = parseError.offset - (before.lastIndexOf('\n') + 1) + 1;
        message = QStringLiteral("profile: not valid JSON at line %1, column %2: %3")
                      .arg(line)
                      .arg(column)
                      .arg(parseError.errorString());
    } else if (!doc.isObject()) {
        message = QStringLiteral("profile: expected an object");
    } else {
        try {
            // The loader is a temporary: its account map and its own pointers go with it, while
            // the services keep the shared objects they were given.
            CProfileLoad(baseDir).run(doc.object());
            if (error)
                error->clear();
            return true;
        } catch (const CJsonReader::Error& e) {
            message = e.m_strMessage;
        }
    }
    // The sections before the failing one have already written to the services, and this takes
    // their values out again.
    reset();
    if (error)
        *error = message;
    return false;
}

// Brings the services that CProfileLoad writes to back to their defaults. A new section there
// needs its counterpart here, or its values would survive into the next profile.
void CHostProfile::reset()
{
    setUserConfig(boost::shared_ptr<CUserConfig>());
    TraderCenter::instance()->dataCenter()->clear();
    TraderCenter::instance()->setCommissionLookup(true);
    CAlgorithmAuthorityConfig::instance()->clear();
    CStockManager::instance()->clear();
    CBarFileCatalog::instance()->clear();
    CExchangeClient::instance()->clear();
    CSectorManager::instance()->clear();
    CFormulaOperateManager::instance()->clear();
    // The stores go back to memory: an attached database keeps what it holds.
    CTradeFrameworkSource::instance()->setStore(nullptr);
    CStrategyTradeManager::instance()->setStore(nullptr);
    // Has to come after both stores are detached, or clearing would reach the records an attached
    // database is meant to keep.
    CTradeFrameworkSource::instance()->clear();
    CStrategyTradeManager::instance()->clear();
    CUserDll::instance()->setStrategyDll(QStringList());
    CAppConfig::instance()->setClientType(1);
    // This is also the value in force after loading a profile without tradingTime, since
    // readSettings sets nothing in that case.
    CFormulaManager::instance()->setTradingTime(CFormulaManager::eTradingTimeSessions);
    // Takes away a clock set earlier. No section of the profile sets one, so a caller with its own
    // clock has to set it after the load, not before.
    CFormulaManager::instance()->setClock({});
    CHostDirectories::instance()->setConfigDir(QString());
    CHostDirectories::instance()->setAppDataDir(QString());
}
