// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CBaseWidget.h"
#include "hostapi/records/CFormulaParam.h"
#include "hostapi/support/HostApiExport.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class CFromulaExpandData;
class QLabel;
class QStandardItemModel;
class QTableView;

// The host's formula-parameter widget: the parameter list of one formula's
// parameter set (name, value, minimum, maximum, step, description) as a
// table in which value, minimum, maximum and step are edited; a set without
// parameters shows a note instead of the table.
class HOSTAPI_EXPORT CFormulaParamVisualizeWidget : public CBaseWidget
{
    Q_OBJECT

public:
    // Table columns.
    enum EColumn { eColName, eColValue, eColMin, eColMax, eColStep, eColDesc, eColCount };
    // The typed number of a numeric cell.
    enum { eNumberRole = Qt::UserRole + 1 };

    explicit CFormulaParamVisualizeWidget(QWidget* parent = nullptr);
    ~CFormulaParamVisualizeWidget() override;

    // Shows the parameter list of `data` (a copy is kept; the set is not
    // referenced afterwards). Null shows no parameters. Edits count from here.
    void setFormulaDetail(const boost::shared_ptr<CFromulaExpandData>& data);
    // Replaces the parameter list of `data` with the parameters as edited.
    // Null does nothing.
    void getFormulaDetail(const boost::shared_ptr<CFromulaExpandData>& data) const;
    // Whether any cell differs from what the last setFormulaDetail showed.
    bool isCellValueChange() const;

    // The parameters as the table shows them now.
    std::vector<CFormulaParam> params() const;
    int paramCount() const;

    // The table, for tests and tools.
    QTableView* table() const { return m_pTable; }

protected:
    void createUi();

private:
    void showParams(const std::vector<CFormulaParam>& params);

    QTableView* m_pTable = nullptr;
    QStandardItemModel* m_pModel = nullptr;
    QLabel* m_pEmptyLabel = nullptr;
    std::vector<CFormulaParam> m_vecShown;
};
