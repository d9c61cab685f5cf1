// SPDX-License-Identifier: MIT
// Host profile documents as anyone may write them. A load either succeeds
// with no error text, or fails with a text that says where (a key path whose
// first key the document has, or "profile: ..." for a document that is no
// JSON object) and leaves every service as reset() leaves it: nothing of the
// document, not even the part read before the bad key, stays behind. A
// document that loaded once loads again, and reset() empties what it filled.

#include "fuzz/FuzzCheck.h"

#include "hostapi/profile/CHostProfile.h"
#include "hostapi/services/CAlgorithmAuthorityConfig.h"
#include "hostapi/services/CAppConfig.h"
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

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdint>

namespace {

// What an empty host answers that depends on the machine (the standard
// directories), taken once after a reset.
struct EmptyHost
{
    QString m_strConfigDir;
    QString m_strAppDataDir;
};

// The directories are read right after a reset and kept for the whole process, since the static is
// filled once. The first call itself resets every service, so it has to come before a document is
// loaded: made first from checkEmpty(), it would wipe the very leftovers that function looks for.
const EmptyHost& emptyHost()
{
    static const EmptyHost empty = [] {
        CHostProfile::reset();
        return EmptyHost{CHostDirectories::instance()->configDir(), CHostDirectories::instance()->appDataDir()};
    }();
    return empty;
}

// The names under which the document would have filled the services: none of
// them may answer after a failed load.
struct DocumentNames
{
    // Values of "key" in the accounts array, each later asked for by itself.
    QStringList m_listAccounts;
    // Market and code joined with nothing between, the form getInstrumentDetail() is asked with
    // here: "SH" and "600000" give "SH600000".
    QStringList m_listInstruments;
    QStringList m_listSectors;
    QStringList m_listCatalogs;
    QStringList m_listFormulas;
    QStringList m_listTicks;
};

// Tolerates any document shape: an item that is no object turns into an empty one, its value is
// then undefined, and it is skipped like a value that is no string. An array of {"key":"a"}, 5 and
// {"key":7} gives just "a".
QStringList stringsAt(const QJsonArray& array, const QString& key)
{
    QStringList names;
    for (const QJsonValue& item : array) {
        const QJsonValue value = item.toObject().value(key);
        if (value.isString())
            names << value.toString();
    }
    return names;
}

// Works on the raw document, not on what the loader accepted, so it also names entries that stand
// after the bad key. A section of the wrong type converts to an empty array or object and adds no
// names.
DocumentNames namesOf(const QJsonObject& root)
{
    DocumentNames names;
    names.m_listAccounts = stringsAt(root.value(QStringLiteral("accounts")).toArray(), QStringLiteral("key"));
    for (const QJsonValue& item : root.value(QStringLiteral("instruments")).toArray()) {
        const QJsonObject json = item.toObject();
        // Unlike stringsAt(), no entry is skipped here: a missing or non-string part reads as
        // empty text, so {"market":"SH"} gives "SH" and a bare 5 gives an empty key. Those keys
        // must find no instrument either.
        names.m_listInstruments << json.value(QStringLiteral("market")).toString()
                                       + json.value(QStringLiteral("code")).toString();
    }
    names.m_listSectors = root.value(QStringLiteral("sectors")).toObject().keys();
    names.m_listCatalogs = root.value(QStringLiteral("catalogs")).toObject().keys();
    names.m_listFormulas = stringsAt(root.value(QStringLiteral("formulas")).toArray(), QStringLiteral("name"));
    names.m_listTicks = root.value(QStringLiteral("exchangeTicks")).toObject().keys();
    return names;
}

// The first half asks for state that needs no name, the second looks up each name of the document.
// The context says which path led here; the macro evaluates it just when a check fails, so joining
// strings in the loops costs nothing in a good run.
void checkEmpty(const DocumentNames& names, const QString& context)
{
    FUZZ_CHECK(!getUserConfig(), context);
    FUZZ_CHECK(TraderCenter::instance()->getDataCenter()->getAccountCount() == 0, context);
    FUZZ_CHECK(TraderCenter::instance()->hasCommissionLookup(), context);
    FUZZ_CHECK(CStockManager::instance()->instruments().empty(), context);
    FUZZ_CHECK(CTradeFrameworkSource::instance()->getInterfaceWhiteList().empty(), context);
    FUZZ_CHECK(CTradeFrameworkSource::instance()->interfaces().empty(), context);
    FUZZ_CHECK(CStrategyTradeManager::instance()->strategies().empty(), context);
    FUZZ_CHECK(getUserDll()->getStrategyDll().isEmpty(), context);
    // These settings have a value even in an empty host, so they are compared with that default
    // instead of being tested for absence.
    FUZZ_CHECK(CAppConfig::instance()->clientType() == 1, context);
    FUZZ_CHECK(CFormulaManager::instance()->tradingTime() == CFormulaManager::eTradingTimeSessions, context);
    FUZZ_CHECK(CHostDirectories::instance()->configDir() == emptyHost().m_strConfigDir, context);
    FUZZ_CHECK(CHostDirectories::instance()->appDataDir() == emptyHost().m_strAppDataDir, context);
    CFormulaOperateManager* formulas = CFormulaOperateManager::instance();
    // Catalogs 4 and 5 exist without a document, so their names are what must be back in place.
    FUZZ_CHECK(formulas->getCatalogName(4) == QStringLiteral("我的策略"), context);
    FUZZ_CHECK(formulas->getCatalogName(5) == QStringLiteral("系统策略"), context);
    for (const QString& key : names.m_listAccounts)
        FUZZ_CHECK(!CAlgorithmAuthorityConfig::instance()->bCheckAccountModelAuthority(key.toStdString()),
                   context + QStringLiteral(" account ") + key);
    for (const QString& key : names.m_listInstruments)
        FUZZ_CHECK(!CStockManager::instance()->getInstrumentDetail(key), context + QStringLiteral(" instrument ") + key);
    for (const QString& name : names.m_listSectors)
        FUZZ_CHECK(!CSectorManager::instance()->getSector(name), context + QStringLiteral(" sector ") + name);
    for (const QString& name : names.m_listCatalogs)
        FUZZ_CHECK(!formulas->getCatalog(name), context + QStringLiteral(" catalog ") + name);
    for (const QString& name : names.m_listFormulas)
        FUZZ_CHECK(!formulas->getFormula(name), context + QStringLiteral(" formula ") + name);
    // A code without an entry of its own answers the default tick of 0.01, so that value stands
    // for "not found".
    for (const QString& code : names.m_listTicks)
        FUZZ_CHECK(CExchangeClient::instance()->getCodePriceTick(code) == 0.01, context + QStringLiteral(" tick ") + code);
}

// The first key of a failure's path: "accounts" of "accounts[2].type: ...".
QString firstKey(const QString& error)
{
    // Stops at whichever separator comes first, so "accounts: ..." and "accounts[2].type: ..."
    // both give "accounts". A text without a separator is returned whole, and one that starts with
    // a separator gives an empty key.
    int end = 0;
    while (end < error.size() && error.at(end) != QLatin1Char('.') && error.at(end) != QLatin1Char('[')
           && error.at(end) != QLatin1Char(':'))
        ++end;
    return error.left(end);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzhost::application();
    // Called for its side effect: it takes the empty host's directories before the first document
    // can change them.
    emptyHost();
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<int>(size));

    QJsonParseError parseError;
    // Qt parses the same bytes independently, which gives the checks below a verdict to hold the
    // loader against. For anything but an object, root is simply empty.
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    const bool isObject = parseError.error == QJsonParseError::NoError && doc.isObject();
    const QJsonObject root = doc.object();

    // A marker that the loader must replace in both outcomes: with nothing on success, with a
    // reason on failure. Left untouched, it breaks the check of either branch.
    QString error = QStringLiteral("(not set)");
    const bool loaded = CHostProfile::loadJson(json, &error);
    if (loaded) {
        FUZZ_CHECK(isObject, QStringLiteral("loaded a document that is no JSON object"));
        FUZZ_CHECK(error.isEmpty(), QStringLiteral("success with the error text ") + error);
        QString again = QStringLiteral("(not set)");
        // There is no reset in between, so this load runs over services that the first one has
        // already filled.
        FUZZ_CHECK(CHostProfile::loadJson(json, &again), QStringLiteral("a second load failed: ") + again);
        CHostProfile::reset();
        checkEmpty(namesOf(root), QStringLiteral("after reset()"));
        return 0;
    }

    FUZZ_CHECK(!error.isEmpty() && error != QStringLiteral("(not set)"), QStringLiteral("failure without a text"));
    // The parse error is asked first because isObject is false in both cases: "{" ends here, while
    // "[1]" is valid JSON and goes to the next branch.
    if (parseError.error != QJsonParseError::NoError) {
        FUZZ_CHECK(error.startsWith(QStringLiteral("profile: not valid JSON at line ")), error);
    } else if (!isObject) {
        FUZZ_CHECK(error == QStringLiteral("profile: expected an object"), error);
    } else {
        const QString key = firstKey(error);
        FUZZ_CHECK(root.contains(key), QStringLiteral("the error names no key of the document: ") + error);
        // Looks at the text after the first key: for "accounts[2].type: ..." that is "[2].type:
        // ...", which must still hold the colon and space before the reason.
        FUZZ_CHECK(error.midRef(key.size()).contains(QStringLiteral(": ")), error);
    }
    // No reset() comes before this check, so the failed load has to have cleaned up by itself.
    // Without an object there are no names, and just the checks that need none run.
    checkEmpty(isObject ? namesOf(root) : DocumentNames(), QStringLiteral("after the failed load: ") + error);
    return 0;
}
