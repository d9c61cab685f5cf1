// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <vector>

// One node of the host's formula catalogue: a formula (catalogType() 2) or a
// folder holding further nodes.
class HOSTAPI_EXPORT CFormulaCatalogDetail
{
public:
    static constexpr int kFolder = 1;
    static constexpr int kFormula = 2;

    CFormulaCatalogDetail(QString name, int catalogType, int modelType = 0, int scriptType = 0);

    // The nodes inside a folder, in order; entries are never null.
    const std::vector<boost::shared_ptr<CFormulaCatalogDetail>>& children() const;
    QString catalogName() const;
    // 2 for a formula, 1 for a folder.
    int catalogType() const;
    // The formula's model type (5: an algorithm whose use the user's rights
    // may deny by name).
    int modelType() const;
    // The formula's script type (0 the VBA-like language, 1 scripted strategies).
    int getScriptType() const;

    void addChild(const boost::shared_ptr<CFormulaCatalogDetail>& child);
    // The first node below this one (depth first) with the name; null
    // when there is none.
    boost::shared_ptr<CFormulaCatalogDetail> findChild(const QString& name) const;

private:
    QString m_strName;
    int m_nCatalogType;
    int m_nModelType;
    int m_nScriptType;
    std::vector<boost::shared_ptr<CFormulaCatalogDetail>> m_vecChildren;
};
