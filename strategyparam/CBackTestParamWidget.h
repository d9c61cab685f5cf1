// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CBaseWidget.h"
#include "strategyparam/BackTestSettings.h"
#include "strategytrade/StrategyTradeExport.h"

#include <QPoint>
#include <QString>

#include <boost/shared_ptr.hpp>

class CComboBox;
class CFormulaDetail;
class CParameterCell;
class CSoftCalendarLineEdit;
class CStockTreeLineEdit;
class CVolRateHelpDialog;

// The back-test panel "back_test_param_widget": time range, benchmark,
// initial capital, margin ratio, slippage, fees with stamp taxes and
// commissions, and the maximum deal ratio of a formula's back-test. It shows
// ratios in percent and stores them as fractions in the formula's
// BackTestParam. It posts event 3186 (id 0) when a type combo changes and
// when one of its fields reports an edit (events 99 and 104).
class STRATEGYTRADE_EXPORT CBackTestParamWidget : public CBaseWidget
{
    Q_OBJECT

public:
    // Builds the panel and shows the default settings.
    explicit CBackTestParamWidget(QWidget* parent = nullptr);
    ~CBackTestParamWidget() override;

    // Shows the formula's back-test settings over the defaults; a formula
    // without settings shows the defaults. Null does nothing.
    void loadFromFormula(boost::shared_ptr<CFormulaDetail> detail);
    // Writes the panel into the formula's back-test settings, creating them
    // when the formula has none. Null does nothing.
    void saveToFormula(boost::shared_ptr<CFormulaDetail> detail);

    void setSettings(const BackTestSettings& settings);
    BackTestSettings readSettings() const;
    // Moves settings between the panel's form (percent) and the formula's
    // record (fractions): into `detail` when `toDetail`, else out of it.
    // False, nothing changed, for a missing detail, or when reading from a
    // detail without settings.
    bool transferBackTestParam(BackTestSettings& settings, boost::shared_ptr<CFormulaDetail> detail,
                               bool toDetail) const;
    // The benchmark suffix of an exchange code ("CFFEX" gives "IF"; codes
    // without their own suffix, such as "SH", give themselves).
    static QString marketSuffix(const QString& exchange);

    bool handleEvent(int type, int id, int value, QString text, void* data) override;

protected:
    void createUi();
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setSlippageUnit(int type);
    void setCommissionUnit(int feeType);
    bool hasCommissionCells() const;

    CStockTreeLineEdit* m_pBenchmarkEdit = nullptr;
    CSoftCalendarLineEdit* m_pStartTimeEdit = nullptr;
    CSoftCalendarLineEdit* m_pEndTimeEdit = nullptr;
    CComboBox* m_pFeeTypeCombo = nullptr;
    CComboBox* m_pSlippageTypeCombo = nullptr;
    CParameterCell* m_pInitialCapitalCell = nullptr;
    CParameterCell* m_pMarginRatioCell = nullptr;
    CParameterCell* m_pSlippageCell = nullptr;
    CParameterCell* m_pBuyStampTaxCell = nullptr;
    CParameterCell* m_pSellStampTaxCell = nullptr;
    CParameterCell* m_pMinCommissionCell = nullptr;
    CParameterCell* m_pBuyCommissionCell = nullptr;
    CParameterCell* m_pCloseYesterdayCommissionCell = nullptr;
    CParameterCell* m_pCloseTodayCommissionCell = nullptr;
    CParameterCell* m_pMaxDealRatioCell = nullptr;
    CVolRateHelpDialog* m_pHelpDialog = nullptr;
    QPoint m_ptMouseGlobal;
};
