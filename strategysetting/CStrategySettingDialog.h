// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CCommonDialog.h"
#include "strategysetting/CStrategySettingControls.h"
#include "strategytrade/EGridStrategyMode.h"
#include "strategytrade/StrategyTradeExport.h"

#include <QString>

#include <boost/shared_ptr.hpp>

class CComboBox;
class CGridOrderPreviewDialog;
class QScrollArea;
class CFormulaCatalogDetail;
class CTradeStrategyData;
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
//
// The dialog holds the layout and the events; the table of views
// (CStrategyViews) and its switching (CStrategyViewSwitch), its form
// (CStrategyDialogForm: a trade's values, CStrategyFormValues, to and from the
// controls; records to and from values are CStrategyRecordValues'), the new
// trade's defaults (CNewTradeDefaults), the carried fields (CCarriedFields),
// the formula's parameter set (CFormulaParamSet) and the "确定" flow
// (CStrategyHandover, with the checks of the save service CTradeSaveService)
// stand beside it and share its controls (CStrategySettingControls).
class STRATEGYTRADE_EXPORT CStrategySettingDialog : public CCommonDialog, private CStrategySettingControls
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

    // Esc, the title bar's × and "取消" end here: with edits the trader is
    // asked first (继续编辑 keeps the dialog open, 放弃修改 closes it).
    void reject() override;
    // Whether the controls hold anything the trader changed since the dialog
    // opened on its trade (never in read-only mode).
    bool hasEdits() const;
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
    void showEvent(QShowEvent* event) override;

protected slots:
    // The host's formula catalogue changed: the strategy list is read again and
    // the choice kept when it is still listed.
    void slotFormulaChanged(int type, QString catalog, QString formula, int flag);

private:
    void createSelectionRows();
    void createSwitchRows();
    void createParameterArea();
    void createBottomBar();
    // "确定": hands the record over (CStrategyHandover) and closes.
    void onOk();
    void onStrategyChosen(int index);
    // Widens the dialog to what its visible rows need (never below 750) and
    // gives it the view's height, both within the screen's available area.
    void fitContentWidth();
    // Resizes to `wanted` within the screen's available area, or keeps the
    // size the trader gave the dialog.
    void fitToScreen(const QSize& wanted);
    // "预览委托": shows the read-only order preview of the grid editor shown.
    void openOrderPreview();

    // Takes what the controls show as the state edits are measured from.
    void takeShownValues();
    // True when the dialog may close: no edits, or the trader gave them up.
    bool confirmDiscard();

    CGridOrderPreviewDialog* m_pOrderPreview = nullptr;
    // Set while "确定" closes the dialog: the trade was handed over.
    bool m_bHandedOver = false;
    // The dialog's frame: the scrolled rows and editor, then the bottom bar.
    CWidgetList* m_pFrameList = nullptr;
    QScrollArea* m_pContentScroll = nullptr;
    // The height the view shown asks for, and the size the dialog last
    // took by itself (another size is the trader's).
    int m_nViewHeight = 0;
    QSize m_sizePlaced;
    bool m_bTraderSized = false;
};
