// SPDX-License-Identifier: MIT
#include "hostapi/services/CFormulaOperateManager.h"

#include "hostapi/support/Utf8Text.h"

using hostkit::u;

CFormulaOperateManager::CFormulaOperateManager()
{
    // Needed even on a new object, because clear() also fills in the two catalogue names.
    clear();
}

CFormulaOperateManager* CFormulaOperateManager::instance()
{
    // Never destroyed: widgets may still be connected to it while the
    // application shuts down.
    static CFormulaOperateManager* manager = new CFormulaOperateManager;
    return manager;
}

boost::shared_ptr<CFormulaCatalogDetail> CFormulaOperateManager::getCatalog(const QString& name) const
{
    const auto it = m_mapCatalogs.find(name);
    if (it != m_mapCatalogs.end())
        return it->second;
    // A top-level name wins over any nested one; after that the catalogues are searched in name
    // order and the first hit ends the search.
    for (const auto& catalog : m_mapCatalogs) {
        if (auto found = catalog.second->findChild(name))
            return found;
    }
    return {};
}

QString CFormulaOperateManager::getCatalogName(int catalog) const
{
    const auto it = m_mapCatalogNames.find(catalog);
    return it == m_mapCatalogNames.end() ? QString() : it->second;
}

boost::shared_ptr<CFormulaDetail> CFormulaOperateManager::getFormula(const QString& name) const
{
    const auto it = m_mapFormulas.find(name);
    return it == m_mapFormulas.end() ? boost::shared_ptr<CFormulaDetail>() : it->second;
}

std::vector<boost::shared_ptr<CFormulaDetail>> CFormulaOperateManager::formulas() const
{
    std::vector<boost::shared_ptr<CFormulaDetail>> all;
    for (const auto& entry : m_mapFormulas)
        all.push_back(entry.second);
    return all;
}

void CFormulaOperateManager::loadFormulaExpandData(const QString& name)
{
    boost::shared_ptr<CFromulaExpandData> data = CFromulaExpandData::loadFile(name);
    if (!data && m_mapFormulas.count(name)) {
        const auto defaults = m_mapDefaultSets.find(name);
        // The caller gets a new object copied from the defaults, since it may edit the set it
        // receives.
        data.reset(defaults != m_mapDefaultSets.end() ? new CFromulaExpandData(defaults->second)
                                                      : new CFromulaExpandData(name));
    }
    // A load that finds nothing drops the earlier result, so a stale set is not returned for this
    // name.
    if (data)
        m_mapLoaded[name] = data;
    else
        m_mapLoaded.erase(name);
}

boost::shared_ptr<CFromulaExpandData> CFormulaOperateManager::getFormulaExpandData(const QString& name) const
{
    const auto it = m_mapLoaded.find(name);
    return it == m_mapLoaded.end() ? boost::shared_ptr<CFromulaExpandData>() : it->second;
}

void CFormulaOperateManager::notifyFormulaChanged(int type, const QString& catalog, const QString& formula,
                                                  int flag)
{
    emit sigFormulaChanged(type, catalog, formula, flag);
}

void CFormulaOperateManager::addCatalog(const boost::shared_ptr<CFormulaCatalogDetail>& catalog)
{
    // The key is the name at this moment; a catalogue renamed later stays under its old key.
    if (catalog)
        m_mapCatalogs[catalog->catalogName()] = catalog;
}

void CFormulaOperateManager::setCatalogName(int catalog, const QString& name)
{
    m_mapCatalogNames[catalog] = name;
}

void CFormulaOperateManager::addFormula(const boost::shared_ptr<CFormulaDetail>& formula,
                                        const std::vector<CFormulaParam>& defaultParams)
{
    if (!formula)
        return;
    m_mapFormulas[formula->m_strName] = formula;
    // This replaces any default set already held for the formula, so setDefaultExpandData() has to
    // be called after addFormula() for its fixed fields to last.
    CFromulaExpandData defaults(formula->m_strName);
    defaults.m_vecParams = defaultParams;
    m_mapDefaultSets[formula->m_strName] = defaults;
}

void CFormulaOperateManager::setDefaultExpandData(const CFromulaExpandData& defaults)
{
    m_mapDefaultSets[defaults.m_strName] = defaults;
}

void CFormulaOperateManager::clear()
{
    m_mapCatalogs.clear();
    m_mapCatalogNames = {{4, u("我的策略")}, {5, u("系统策略")}};
    m_mapFormulas.clear();
    m_mapDefaultSets.clear();
    m_mapLoaded.clear();
}
