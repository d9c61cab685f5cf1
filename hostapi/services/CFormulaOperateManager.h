// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CFormulaCatalogDetail.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/records/CFormulaParam.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/support/HostApiExport.h"

#include <QObject>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <map>
#include <vector>

// The host's formula service: the formula catalogues, the formula records and
// the parameter sets of the formulas.
class HOSTAPI_EXPORT CFormulaOperateManager : public QObject
{
    Q_OBJECT

public:
    static CFormulaOperateManager* instance();

    // The catalogue of that name ("系统策略"), or else the first catalogue
    // node (formula or folder) of that name inside any catalogue; shared,
    // null when there is none.
    boost::shared_ptr<CFormulaCatalogDetail> getCatalog(const QString& name) const;
    // The name of catalogue 4 (the user's own) or 5 (the system's); empty for
    // other numbers.
    QString getCatalogName(int catalog) const;
    // The formula record, shared with the service; null when unknown.
    boost::shared_ptr<CFormulaDetail> getFormula(const QString& name) const;
    // Every formula record, shared, in name order.
    std::vector<boost::shared_ptr<CFormulaDetail>> formulas() const;

    // Loads the parameter set of the formula for getFormulaExpandData: the
    // set saved in the application-data directory when there is one, else a
    // new set holding the formula's default parameters; none for a formula
    // the service does not know and that has no saved set.
    void loadFormulaExpandData(const QString& name);
    // What the last loadFormulaExpandData(name) produced, shared (callers may
    // edit it and saveFile() it); null before a load or when it gave none.
    boost::shared_ptr<CFromulaExpandData> getFormulaExpandData(const QString& name) const;

    // Fires sigFormulaChanged (the host does so when a catalogue changes).
    void notifyFormulaChanged(int type, const QString& catalog, const QString& formula, int flag);

    // Filling the service (profile loader, tests).
    void addCatalog(const boost::shared_ptr<CFormulaCatalogDetail>& catalog);
    void setCatalogName(int catalog, const QString& name);
    void addFormula(const boost::shared_ptr<CFormulaDetail>& formula,
                    const std::vector<CFormulaParam>& defaultParams = {});
    // Replaces the default set of formula `defaults.m_strName` (its fixed
    // fields and parameters), used until a set is saved.
    void setDefaultExpandData(const CFromulaExpandData& defaults);
    // Everything back to empty, catalogue names to "我的策略" and "系统策略".
    void clear();

signals:
    // A catalogue or formula changed.
    void sigFormulaChanged(int type, QString catalog, QString formula, int flag);

private:
    CFormulaOperateManager();

    std::map<QString, boost::shared_ptr<CFormulaCatalogDetail>> m_mapCatalogs;
    std::map<int, QString> m_mapCatalogNames;
    std::map<QString, boost::shared_ptr<CFormulaDetail>> m_mapFormulas;
    std::map<QString, CFromulaExpandData> m_mapDefaultSets;
    std::map<QString, boost::shared_ptr<CFromulaExpandData>> m_mapLoaded;
};
