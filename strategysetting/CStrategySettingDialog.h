#pragma once

#include "hostapi/CCommonDialog.h"
#include "strategytrade/EGridStrategyMode.h"
#include "strategytrade/StrategyTradeExport.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <string>

class CCheckBox;
class CComboBox;
class CEnhanceGridTradeParamWidget;
class CFormulaCatalogDetail;
class CFormulaParamVisualizeWidget;
class CFutureGridTradeParamWidget;
class CGridTradeParamWidget;
class CInstrumentDetail;
class CLineEdit;
class COpSelectCodeWidget;
class CRadioButtonGroup;
class CRatioGridTradeParamWidget;
class CRevolveTradeParamWidget;
class CSimpleTextWidget;
class CSmallNoNormalButton;
class CSmallNormalButton;
class CSpliterLineWidget;
class CTradeStrategyData;
class CWidgetList;
class QTimeEdit;
class TradeInterfaceData;

// The modal dialog "新建策略交易" in which a trader creates or edits one strategy
// trade: the strategy (a catalogue formula or a trade framework), account,
// main chart code, period, run switches, risk limits and the strategy's
// parameters. Exactly one of six parameter editors is visible, chosen by the
// strategy: the host's formula-parameter widget, the grid, ratio grid,
// enhanced grid and futures grid editors, or the revolve editor for trade
// frameworks. Every control is built by the constructor; later changes only
// show, hide and enable them.
//
// The host's sequence: construct, setMode, optionally setHomePageType and
// setIsCheckWhiteList, newParam or setParam, exec. "确定" hands the filled
// record to the host as event 3197 (id = mode, data = address of the record's
// shared pointer, valid while the host handles the event).
class STRATEGYTRADE_EXPORT CStrategySettingDialog : public CCommonDialog
{
    Q_OBJECT

public:
    // Builds every control and fills the lists from the host services.
    explicit CStrategySettingDialog(QWidget* parent = nullptr);
    ~CStrategySettingDialog() override;

    // Stores the mode (new, edit, read-only) and enables the controls for it.
    void setMode(EGridStrategyMode mode);
    // Stores the home-page flag; the dialog itself does not read it.
    void setHomePageType(bool homePage);
    // Tells the revolve editor whether to check its white list against the
    // account: not for a new trade (0), yes for edit (1) and read-only (2).
    void setIsCheckWhiteList(EGridStrategyMode mode);

    // Defaults for a new strategy trade.
    void newParam();
    // Fills the controls from a stored framework trade; the dialog keeps no
    // reference to the record.
    void setParam(const boost::shared_ptr<TradeInterfaceData>& record);
    // Fills the controls from a stored formula strategy trade; the dialog keeps
    // no reference to the record.
    void setParam(const boost::shared_ptr<CTradeStrategyData>& record);

    // Refills the account combo with the accounts of the chosen account type.
    void loadAccount();
    // Refills the strategy combo, then switches the view for the choice.
    void refreshUI();
    // Enables or disables "确定".
    void setBtnOKState(bool enabled);
    // Shows or hides the hint that the host refused to save the trade because
    // too many enhanced-trade files run at once (the host counts them).
    void setTxtHintState(bool visible);

protected:
    void createUi();
    void initParams();
    // Shows the editor and rows of the chosen strategy and takes its height.
    void updateUi();
    void refreshStrategys();
    // Adds the formulas of a catalogue (folders flattened depth first).
    void loadStrategy(CFormulaCatalogDetail* catalogue, CComboBox* combo);
    void loadTradeFramework(CComboBox* combo);
    void loadLocalFramework(CComboBox* combo);
    void setCurrentTradeType(int tradeType);

    // Write the controls into a record the caller supplies; false when the
    // record must not be used.
    bool getParam(boost::shared_ptr<TradeInterfaceData> record);
    bool getParam(boost::shared_ptr<CTradeStrategyData> record);
    // "保存参数": writes the formula widget's cells into the formula's saved set.
    // False when the save failed; the trader has been told why and the edits
    // stay in the widget.
    bool saveVisualizeParam();
    // "加载参数": shows the formula's saved set again.
    void loadVisualizeParam();

    bool handleEvent(int type, int id, int value, QString text, void* data) override;
    void paintEvent(QPaintEvent* event) override;

protected slots:
    // The host's formula catalogue changed: the strategy list is read again and
    // the choice kept when it is still listed.
    void slotFormulaChanged(int type, QString catalog, QString formula, int flag);

private:
    // Why a record could not be built from the controls.
    enum ERecordRefusal {
        eRecordBuilt,
        eNoStrategy,        // the strategy list is empty
        eStrategyNotListed, // the loaded record's strategy is not in the list
        eUnknownCode,
        eLockedFramework,   // a framework the user may see but not store
        eWrongRecordType,
        eNoAccountData,
        eNoAccountInfo,
    };

    void createSelectionRows();
    void createSwitchRows();
    void createParameterArea();
    void createBottomBar();
    // The OK flow of "确定": check, ask, build the record and hand it over.
    void onOk();
    bool checkAccountChosen();
    // Asks whether to save edited formula parameters; false when the trader
    // chose to save and the save failed.
    bool settleEditedParameters();
    bool checkModelTrading();
    // Builds the record of the chosen strategy and delivers it as 3197; says
    // why and returns false when the record cannot be used.
    bool deliverRecord();
    ERecordRefusal buildRecord(const boost::shared_ptr<TradeInterfaceData>& record);
    ERecordRefusal buildRecord(const boost::shared_ptr<CTradeStrategyData>& record);
    ERecordRefusal checkStrategyAndCode(boost::shared_ptr<CInstrumentDetail>& detail) const;
    QString refusalText(ERecordRefusal refusal) const;
    // Enables the controls for the mode and the chosen strategy; run by setMode
    // and again after every view switching and record load, so that no later
    // step unlocks what the mode locks.
    void applyMode();
    void onStrategyChosen(int index);
    // In a new trade, the controls that a view of a framework the user may
    // not store locked are unlocked again for any other strategy.
    void unlockForNewTrade();
    // Widens the dialog to what its visible rows need (never below 750).
    void fitContentWidth();
    void setLossDetailsVisible(bool visible);
    void setBalanceDetailsVisible(bool visible);
    void setStrategyBalanceDetailsVisible(bool visible);

    CWidgetList* m_pMainList = nullptr;
    COpSelectCodeWidget* m_pCodeWidget = nullptr;
    CComboBox* m_pStrategyCombo = nullptr;
    CComboBox* m_pAccountCombo = nullptr;
    CComboBox* m_pAccountTypeCombo = nullptr;
    CLineEdit* m_pRemarkEdit = nullptr;
    CWidgetList* m_pRemarkRow = nullptr;
    CComboBox* m_pCreditTradeTypeCombo = nullptr;
    CSimpleTextWidget* m_pCreditTradeTypeLabel = nullptr;
    CSimpleTextWidget* m_pPeriodLabel = nullptr;
    CComboBox* m_pPeriodCombo = nullptr;
    CWidgetList* m_pRunOptionRow = nullptr;
    CWidgetList* m_pNetLimitRow = nullptr;
    CCheckBox* m_pAutoRunCheck = nullptr;
    CCheckBox* m_pStopOnSwitchCheck = nullptr;
    CCheckBox* m_pNetBuyCheck = nullptr;
    CCheckBox* m_pNetSellCheck = nullptr;
    CCheckBox* m_pForbidWhiteListCheck = nullptr;
    CCheckBox* m_pStrategyAutoRunCheck = nullptr;
    CCheckBox* m_pCancelOnStopCheck = nullptr;
    CWidgetList* m_pCancelOnStopRow = nullptr;
    CLineEdit* m_pNetBuyEdit = nullptr;
    CLineEdit* m_pLoginDelayEdit = nullptr;
    CWidgetList* m_pDelayRow = nullptr;
    CLineEdit* m_pNetSellEdit = nullptr;
    CSpliterLineWidget* m_pTopLine = nullptr;
    CWidgetList* m_pEditorList = nullptr;
    CFormulaParamVisualizeWidget* m_pFormulaParamWidget = nullptr;
    CRevolveTradeParamWidget* m_pRevolveWidget = nullptr;
    CGridTradeParamWidget* m_pGridWidget = nullptr;
    CSpliterLineWidget* m_pBottomLine = nullptr;
    CRatioGridTradeParamWidget* m_pRatioGridWidget = nullptr;
    CEnhanceGridTradeParamWidget* m_pEnhanceGridWidget = nullptr;
    CFutureGridTradeParamWidget* m_pFutureGridWidget = nullptr;
    CWidgetList* m_pBalanceRow = nullptr;
    CCheckBox* m_pBalanceCheck = nullptr;
    CSimpleTextWidget* m_pBalanceLabel = nullptr;
    QTimeEdit* m_pBalanceTimeEdit = nullptr;
    CWidgetList* m_pLossRow = nullptr;
    CCheckBox* m_pLossCheck = nullptr;
    CCheckBox* m_pBalanceOnLossCheck = nullptr;
    CSimpleTextWidget* m_pLossLabel = nullptr;
    CLineEdit* m_pLossLimitEdit = nullptr;
    CSmallNormalButton* m_pOkButton = nullptr;
    CWidgetList* m_pParamButtonRow = nullptr;
    CSimpleTextWidget* m_pHintLabel = nullptr;
    CCheckBox* m_pStrategyBalanceCheck = nullptr;
    QTimeEdit* m_pStrategyBalanceTimeEdit = nullptr;
    CSimpleTextWidget* m_pStrategyBalanceLabel = nullptr;
    int m_nRecordId = -1;
    qint64 m_nHidden1 = 0;
    qint64 m_nHidden2 = 0;
    int m_nHidden3 = 0;
    qint64 m_nHidden4Interface = 0;
    int m_nHidden4Strategy = 0;
    int m_nStrategyKind = -1;
    EGridStrategyMode m_eMode = eGridStrategyModeNew;
    bool m_bHomePage = true;
    QString m_strAccountKey;
    bool m_bRefreshingStrategies = false;
    QString m_strCurrentStrategy;
    CSimpleTextWidget* m_pTradeModeLabel = nullptr;
    CComboBox* m_pTradeModeCombo = nullptr;
    CSmallNoNormalButton* m_pHelpButton = nullptr;
    CComboBox* m_pFutureDirectionCombo = nullptr;
    CSimpleTextWidget* m_pLossUnitLabel = nullptr;
    CWidgetList* m_pPoolTypeRow = nullptr;
    CRadioButtonGroup* m_pPoolTypeGroup = nullptr;
    CWidgetList* m_pBottomBar = nullptr;
    CWidgetList* m_pBottomColumn = nullptr;
    // The framework record's unique id, handed back unchanged.
    std::string m_strUuid;
    // The strategy name of the last record given to setParam when the list
    // does not hold it; empty otherwise.
    QString m_strUnlistedStrategy;
};
