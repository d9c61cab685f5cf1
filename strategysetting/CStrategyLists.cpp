// SPDX-License-Identifier: MIT
#include "strategysetting/CStrategyLists.h"

#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/records/CAccount.h"
#include "hostapi/records/CAccountInfo.h"
#include "hostapi/records/CFormulaCatalogDetail.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/services/CUserConfig.h"
#include "hostapi/services/CUserDll.h"
#include "hostapi/support/CycleName.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"
#include "strategysetting/CStrategyViews.h"

#include <algorithm>

namespace {

using hostkit::u;

// Algorithms: the model type whose formulas the user may be denied by name.
const int kAlgorithmModelType = 5;

// The trader type of a US-share account.
const int kUsShareTraderType = 12;

} // namespace

void CStrategyLists::fillAccounts(CComboBox* combo)
{
    combo->clear();
    // The placeholder has no item data, so its key reads as an empty string. Without a user
    // configuration it stays the only entry.
    combo->addItem(u("请选择账号"));
    addAccounts(combo);
}

void CStrategyLists::addAccounts(CComboBox* combo, int infoType)
{
    boost::shared_ptr<CUserConfig> config = getUserConfig();
    if (!config)
        return;
    for (const boost::shared_ptr<CAccount>& account : config->accounts()) {
        if (!account)
            continue;
        const CAccountInfo info = account->toInfo();
        // The default of -1 switches the type filter off. The shown text matters beyond display:
        // the record mapper finds a record's account by it, exactly and case-sensitively.
        if (infoType < 0 || info.accountType() == infoType)
            combo->addItem(accountDisplayIDQs(info), sToQs(info.getKey()));
    }
}

void CStrategyLists::fillAccountsOfType(CComboBox* combo, int type)
{
    combo->clear();
    combo->addItem(u("请选择账号"));
    boost::shared_ptr<CUserConfig> config = getUserConfig();
    if (!config)
        return;
    for (const boost::shared_ptr<CAccount>& account : config->accounts()) {
        // Unlike addAccounts(), this takes both the type and the text from the account itself, not
        // from its info.
        if (account && account->getType() == type)
            combo->addItem(sToQs(account->m_strDisplayId), sToQs(account->getKey()));
    }
}

void CStrategyLists::fillAccountTypes(CComboBox* combo)
{
    // The data are the host's trader types.
    combo->clear();
    combo->addItem(u("请选择账号类型"));
    combo->addItem(u("股票账号"), 2);
    combo->addItem(u("期货账号"), 1);
    combo->addItem(u("信用账号"), 3);
    combo->addItem(u("股票期权账号"), 6);
    combo->addItem(u("沪港通账号"), 7);
    combo->addItem(u("深港通账号"), 11);

    // The host's list stops at the two cross-border types. A trader whose
    // configuration holds a US-share account also gets its type, so that a
    // trade stored on such an account can be shown and saved again.
    boost::shared_ptr<CUserConfig> config = getUserConfig();
    if (!config)
        return;
    for (const boost::shared_ptr<CAccount>& account : config->accounts()) {
        if (account && account->getType() == kUsShareTraderType) {
            combo->addItem(u("美股账号"), kUsShareTraderType);
            return;
        }
    }
}

void CStrategyLists::addPeriods(CComboBox* combo)
{
    // Periods 0 to 12 are lengths in seconds; 10, 11, 13 and 0 are the host's
    // codes of its other periods.
    for (int i = 0; getCyclePeriod(i) >= 0; ++i)
        combo->addItem(getCycleName(i), static_cast<int>(getCyclePeriod(i)));
    combo->addItem(u("扩展分笔"), 1);
}

void CStrategyLists::fillTradeModes(CComboBox* combo)
{
    combo->clear();
    combo->addItem(u("担保品买卖"), 0);
    // The record mapper shows the security pool row for the value 1, so the data must stay in step
    // with its constant.
    combo->addItem(u("两融买卖"), 1);
}

void CStrategyLists::fillCreditTradeTypes(CComboBox* combo)
{
    combo->clear();
    // The data start at 1, not at 0: index 0 holds type 1 and index 2 holds type 3, so an index
    // cannot stand in for the type.
    combo->addItem(u("担保品买卖"), 1);
    combo->addItem(u("优先担保品买卖"), 2);
    combo->addItem(u("优先融资买入"), 3);
}

void CStrategyLists::fillDirections(CComboBox* combo)
{
    combo->clear();
    combo->addItem(u("做多(买入开仓/卖出平仓)"), 0);
    combo->addItem(u("做空(卖出开仓/买入平仓)"), 1);
}

void CStrategyLists::fillStrategies(CComboBox* combo)
{
    combo->clear();
    boost::shared_ptr<CUserConfig> config = getUserConfig();
    if (!config)
        return;
    CFormulaOperateManager* formulas = CFormulaOperateManager::instance();
    if (config->hasShowTradeFrameworkPermission())
        addTradeFrameworks(combo);
    // Must come after the store's block: a local framework whose name is listed already is then
    // left out.
    if (config->hasLocalShowTradeFrameworkPermission())
        addLocalFrameworks(combo);
    // System strategies need both rights, the user's own only one. A catalogue the host does not
    // return just leaves its block out.
    if (config->hasSystemStrategyAuth() && config->hasShowSystemStrategyAuth()) {
        if (boost::shared_ptr<CFormulaCatalogDetail> system = formulas->getCatalog(formulas->getCatalogName(5)))
            addCatalogue(system.get(), combo);
    }
    if (config->hasShowMineStrategyAuth()) {
        if (boost::shared_ptr<CFormulaCatalogDetail> mine = formulas->getCatalog(formulas->getCatalogName(4)))
            addCatalogue(mine.get(), combo);
    }
}

void CStrategyLists::addCatalogue(CFormulaCatalogDetail* catalogue, CComboBox* combo, EMissingConfig missing)
{
    if (!catalogue || !combo)
        return;
    for (const boost::shared_ptr<CFormulaCatalogDetail>& child : catalogue->children()) {
        if (!child)
            continue;
        boost::shared_ptr<CUserConfig> config = getUserConfig();
        if (!config) {
            // The return ends this folder only. A caller higher up the recursion goes on to its
            // next child and meets the same test there.
            if (missing == EMissingConfig::eStop)
                return;
            continue;
        }
        // Tested before formulas and folders are told apart, so a denied folder of this model type
        // drops out with everything under it.
        if (child->modelType() == kAlgorithmModelType && !config->checkStrategyAuthByName(child->catalogName()))
            continue;
        if (child->catalogType() == CFormulaCatalogDetail::kFormula) {
            // The script type is also the item data, and so becomes the strategy kind of the
            // entry.
            const int scriptType = child->getScriptType();
            const char* icon = scriptType == 0 ? "ic_img_formula_vba" : "ic_img_formula_python";
            combo->addItem(CUiResource::instance()->getIcon(icon), child->catalogName(), scriptType);
        } else {
            // Expands the folder in place: children A, a folder with B and C, then D are listed as
            // A, B, C, D. Passing `missing` on keeps one rule at every depth.
            addCatalogue(child.get(), combo, missing);
        }
    }
}

void CStrategyLists::addTradeFrameworks(CComboBox* combo, bool markLocked)
{
    if (!combo)
        return;
    boost::shared_ptr<CUserConfig> config = getUserConfig();
    const QIcon icon = CUiResource::instance()->getIcon("ic_img_formula_cplus");
    for (const auto& framework : CTradeFrameworkSource::instance()->getInterfaceWhiteList()) {
        int kind = eKindFramework;
        // The entry's texts name the users that may see the framework but not store it.
        if (markLocked && framework.second && config) {
            const std::vector<std::string>& texts = framework.second->m_vecTexts;
            // Compares whole texts, not parts of them. A match lists the framework under the
            // locked kind, which CStrategyRecordMapper::write() refuses. Without a configuration
            // nothing is marked.
            if (std::find(texts.begin(), texts.end(), config->userText()) != texts.end())
                kind = eKindLockedFramework;
        }
        combo->addItem(icon, sToQs(framework.first), kind);
    }
}

void CStrategyLists::addLocalFrameworks(CComboBox* combo, bool skipListed)
{
    if (!combo)
        return;
    const QIcon icon = CUiResource::instance()->getIcon("ic_img_formula_cplus");
    for (const QString& name : getUserDll()->getStrategyDll()) {
        // The search covers names added earlier in this loop too, so with `skipListed` a name the
        // host gives twice appears once.
        if (!skipListed || combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            combo->addItem(icon, name, eKindFramework);
    }
}
