#pragma once

#include "hostapi/kit/CBaseWidget.h"
#include "strategysetting/CCarriedFields.h"
#include "strategytrade/EGridStrategyMode.h"
#include "strategytrade/StrategyTradeExport.h"

#include <QString>

#include <boost/shared_ptr.hpp>

class CCheckBox;
class CComboBox;
class CFormulaCatalogDetail;
class CFormulaParamVisualizeWidget;
class CFromulaExpandData;
class CGridTradeParamWidget;
class CLineEdit;
class COpSelectCodeWidget;
class CRevolveTradeParamWidget;
class CSimpleTextWidget;
class CSmallNormalButton;
class CSpliterLineWidget;
class CTradeStrategyData;
class CWidgetList;
class QTimeEdit;
class TradeInterfaceData;

// The embeddable strategy panel "strategy_setting_widget" in which a trader
// sets up one strategy trade: strategy (a catalogue formula or a trade
// framework), stock account, main chart code, run period, run switches, loss
// stop, automatic balancing and the strategy's parameters. One of three
// editors shows the parameters: the host's formula-parameter widget, the grid
// editor for "网格策略", or the revolve editor for trade frameworks. Unlike the
// strategy setting dialog the panel saves the trade itself, into the host's
// strategy-trade manager or trade-framework store (saveStrategyParam).
//
// The host's sequence: construct, setHomePageType, setMode, then newParam or
// setParam for each trade shown.
class STRATEGYTRADE_EXPORT CStrategyParamSettingWidget : public CBaseWidget
{
    Q_OBJECT

public:
    // With `hideButtons` the bottom bar has no "确定" and "取消" (the back-test
    // dialog has its own).
    explicit CStrategyParamSettingWidget(bool hideButtons = false, QWidget* parent = nullptr);
    ~CStrategyParamSettingWidget() override;

    // Stores the mode (new, edit, read-only) and enables the controls for it.
    void setMode(EGridStrategyMode mode);
    // Stores the home-page flag; it takes effect at the next setMode.
    void setHomePageType(bool homePage);

    // Loads a stored framework trade; the panel keeps no reference to it.
    void setParam(boost::shared_ptr<TradeInterfaceData> record);
    // Loads a stored formula strategy trade with its own parameter set; the
    // panel keeps no reference to it.
    void setParam(boost::shared_ptr<CTradeStrategyData> record);
    // Resets the panel for a new trade; nothing of the trade shown before is
    // carried over.
    void newParam();
    // Builds a record from the panel and adds it to (modes other than edit)
    // or updates it in (edit) the host store of its kind. True when the store
    // took it; false when the panel holds no valid record, when an entry to
    // update is missing, when an entry to add exists already, or when the
    // store refused it. Shows no message.
    bool saveStrategyParam();

    bool handleEvent(int type, int id, int value, QString text, void* data) override;

    EGridStrategyMode mode() const { return m_eMode; }
    int strategyKind() const { return m_nStrategyKind; }

protected:
    void createUi(bool hideButtons);
    void initParams();
    void refreshStrategys();
    // Adds the formulas of a catalogue (folders flattened depth first).
    void loadStrategy(CFormulaCatalogDetail* catalog, CComboBox* combo);
    void loadTradeFramework(CComboBox* combo);
    // Shows the editor and rows of the chosen strategy and takes its height.
    void updateUi();
    void paintEvent(QPaintEvent* event) override;

    // Write the panel into a record the caller supplies; false (the record
    // untouched) when the main code is no known instrument or the chosen
    // strategy is of the other record kind.
    bool getParam(boost::shared_ptr<TradeInterfaceData> record);
    bool getParam(boost::shared_ptr<CTradeStrategyData> record);

private:
    void createBottomBar(bool hideButtons);
    void onStrategyChosen();
    void requestChosenAccount();
    void setLossDetailsVisible(bool visible);
    void setBalanceDetailsVisible(bool visible);
    bool saveFramework();
    bool saveStrategy();
    void loadFormulaParams();
    void saveFormulaParams();

    CWidgetList* m_pMainList = nullptr;
    COpSelectCodeWidget* m_pCodeWidget = nullptr;
    CComboBox* m_pStrategyCombo = nullptr;
    CComboBox* m_pAccountCombo = nullptr;
    CComboBox* m_pPeriodCombo = nullptr;
    CWidgetList* m_pRunOptionRow = nullptr;
    CCheckBox* m_pAutoRunCheck = nullptr;
    CCheckBox* m_pStopOnSwitchCheck = nullptr;
    CSpliterLineWidget* m_pTopLine = nullptr;
    CFormulaParamVisualizeWidget* m_pFormulaParamWidget = nullptr;
    CRevolveTradeParamWidget* m_pRevolveWidget = nullptr;
    CGridTradeParamWidget* m_pGridWidget = nullptr;
    CSpliterLineWidget* m_pBottomLine = nullptr;
    CWidgetList* m_pBalanceRow = nullptr;
    CCheckBox* m_pBalanceCheck = nullptr;
    CSimpleTextWidget* m_pBalanceLabel = nullptr;
    QTimeEdit* m_pBalanceTimeEdit = nullptr;
    CWidgetList* m_pLossRow = nullptr;
    CCheckBox* m_pLossCheck = nullptr;
    CSimpleTextWidget* m_pLossLabel = nullptr;
    CLineEdit* m_pLossLimitEdit = nullptr;
    CSmallNormalButton* m_pOkButton = nullptr;
    CWidgetList* m_pParamButtonRow = nullptr;
    CCarriedFields m_carried;
    int m_nStrategyKind = -1;
    EGridStrategyMode m_eMode = eGridStrategyModeNew;
    bool m_bHomePage = true;

    // While setParam loads a formula strategy trade: the trade's own
    // parameter set and strategy name, which the view switching of that
    // strategy shows instead of the formula's saved set.
    bool m_bLoadingRecordParams = false;
    QString m_strRecordStrategy;
    boost::shared_ptr<CFromulaExpandData> m_pRecordParams;
};
