// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CBaseWidget.h"
#include "strategysetting/CStrategyTradeControls.h"
#include "strategytrade/EGridStrategyMode.h"
#include "strategytrade/StrategyTradeExport.h"

#include <QString>

#include <boost/shared_ptr.hpp>

class CComboBox;
class CFormulaCatalogDetail;
class CFromulaExpandData;
class CTradeStrategyData;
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
//
// The panel holds the layout, its lists, modes, view switching and events; it
// shares its controls (CStrategyTradeControls) with the strategy setting
// dialog's collaborators: its form (CStrategyPanelForm) moves a trade's
// values (CStrategyFormValues, read from and written to records by
// CStrategyRecordValues) to and from its widgets; they reset it for a new
// trade (CNewTradeDefaults) over the rows it has, give the views of its table
// (CStrategyViews, the panel's set), and load and save the formula's
// parameter set ("加载参数" / "保存参数", CFormulaParamSet); its save runs the
// checks and the store of the save service (CTradeSaveService).
class STRATEGYTRADE_EXPORT CStrategyParamSettingWidget : public CBaseWidget, private CStrategyTradeControls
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
    // or updates it in (edit) the host store of its kind, through the save
    // service the strategy setting dialog's "确定" uses, with its checks: a
    // main code the strategy cannot trade on the account, or grid
    // parameters with faults, are refused in a box; notes of the order
    // preview are asked about (是 saves). True when the store took the record
    // or it equals the stored trade (nothing is written then); false when a
    // check refused it, when the panel holds no valid record, when an entry
    // to update is missing, when an entry to add exists already, or when the
    // store refused it.
    bool saveStrategyParam();
    // Why the last saveStrategyParam() stored nothing, for the caller to
    // show; empty when it stored, or when the panel's own box told the
    // trader already.
    const QString& lastSaveError() const { return m_strLastSaveError; }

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
    // Gives the formula widget the set of the formula shown (the loaded
    // trade's own while setParam loads it); false when the set has no
    // parameters.
    bool showFormulaParams(const QString& formula);

    // While setParam loads a formula strategy trade: the trade's own
    // parameter set and strategy name, which the view switching of that
    // strategy shows instead of the formula's saved set.
    bool m_bLoadingRecordParams = false;
    QString m_strRecordStrategy;
    boost::shared_ptr<CFromulaExpandData> m_pRecordParams;
    QString m_strLastSaveError;
};
