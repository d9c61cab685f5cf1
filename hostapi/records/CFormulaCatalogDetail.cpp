// SPDX-License-Identifier: MIT
#include "hostapi/records/CFormulaCatalogDetail.h"

CFormulaCatalogDetail::CFormulaCatalogDetail(QString name, int catalogType, int modelType, int scriptType)
    : m_strName(std::move(name)), m_nCatalogType(catalogType), m_nModelType(modelType), m_nScriptType(scriptType)
{
}

const std::vector<boost::shared_ptr<CFormulaCatalogDetail>>& CFormulaCatalogDetail::children() const
{
    return m_vecChildren;
}

QString CFormulaCatalogDetail::catalogName() const
{
    return m_strName;
}

int CFormulaCatalogDetail::catalogType() const
{
    return m_nCatalogType;
}

int CFormulaCatalogDetail::modelType() const
{
    return m_nModelType;
}

int CFormulaCatalogDetail::getScriptType() const
{
    return m_nScriptType;
}

void CFormulaCatalogDetail::addChild(const boost::shared_ptr<CFormulaCatalogDetail>& child)
{
    // Null is dropped here, which lets findChild call through each entry unchecked.
    if (child)
        m_vecChildren.push_back(child);
}

boost::shared_ptr<CFormulaCatalogDetail> CFormulaCatalogDetail::findChild(const QString& name) const
{
    for (const auto& child : m_vecChildren) {
        // A child is compared before its own subtree, and that subtree before the next sibling:
        // with a folder A holding X, followed by a sibling X, the X inside A is returned. The
        // catalogue type is not compared, so a folder can match too.
        if (child->catalogName() == name)
            return child;
        if (auto found = child->findChild(name))
            return found;
    }
    return {};
}
