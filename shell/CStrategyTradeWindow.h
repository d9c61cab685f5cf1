#pragma once

#include "strategytrade/EGridStrategyMode.h"

#include <QMainWindow>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class CStandardTable;
class CStandardTabControl;
class CStrategyParamSettingWidget;
class CStrategySettingDialog;
class CTradeStrategyData;
class QAction;
class QLabel;
class TradeInterfaceData;

// The host's strategy-trade manager, "策略交易": the list of the stored trades
// of both kinds (formula and grid strategies from the strategy-trade manager,
// framework trades from the trade framework store) and the actions on them.
// 新建, 编辑 and 查看 open the module's strategy setting dialog in mode 0, 1 and
// 2; the record the dialog hands over (event 3197) is added to or updated in
// its store and listed at once. A store that refuses the record (a database
// write failed, a framework trade with that name and account exists) says why
// and opens the dialog again with what the trader typed. 回测参数 opens the
// back-test dialog on a formula trade (with "运行回测"), 回测 the back-test
// window on a grid trade; the "首页" tab is the strategy panel as the host's
// home page.
class CStrategyTradeWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit CStrategyTradeWindow(QWidget* parent = nullptr);
    ~CStrategyTradeWindow() override;

    // Lists the stores' trades again, keeping the selected one when it stays.
    void refresh();
    // The text at the right of the status bar: where the trades are kept.
    void setStoreText(const QString& text);

    // The actions, as the menu and the tool bar run them.
    void newTrade();
    void editTrade();
    void viewTrade();
    void deleteTrade();
    // 回测参数 of the selected formula trade: the back-test dialog on the
    // formula, its panel on the stored trade; what the dialog collects is
    // written into the formula and the trade saved.
    void backTestParams();

    // Number of listed trades.
    int tradeCount() const;

public slots:
    // "回测" of the selected grid trade: its back-test window (CBackTestWindow),
    // on the trade's last stored run.
    void slotBackTest();

signals:
    // "组件展示": the shell opens its gallery of the module's classes.
    void sigGalleryRequested();

private:
    // One listed trade: its kind and how its store finds it.
    struct CListedTrade
    {
        bool m_bFramework = false;
        int m_nId = 0;
        std::string m_strName;
        std::string m_strAccountKey;
    };

    void createUi();
    void createActions();
    // "首页": the strategy panel as the host's home page, a new trade each
    // time; "确定" saves it through the stores and lists it.
    void saveHomePageTrade();
    void updateActions();
    // The listed trade of the selected row; null when none is selected.
    const CListedTrade* selectedTrade() const;
    void selectTrade(bool framework, int id, const std::string& name, const std::string& accountKey);
    // 编辑 and 查看: the dialog in `mode` on the selected trade, read from its store.
    void openSelectedTrade(EGridStrategyMode mode);
    // Opens the dialog for one trade (null records: a new one) and stores
    // what it hands over; repeats while the store refuses the record.
    void runDialog(EGridStrategyMode mode, boost::shared_ptr<CTradeStrategyData> strategy,
                   boost::shared_ptr<TradeInterfaceData> framework);
    // Stores a handed-over record; false with the reason when refused.
    bool storeStrategy(EGridStrategyMode mode, const boost::shared_ptr<CTradeStrategyData>& record,
                       QString& error);
    bool storeFramework(EGridStrategyMode mode, const boost::shared_ptr<TradeInterfaceData>& record,
                        const boost::shared_ptr<TradeInterfaceData>& original, QString& error);

    CStandardTable* m_pTradeTable = nullptr;
    QLabel* m_pCountLabel = nullptr;
    QLabel* m_pStoreLabel = nullptr;
    QAction* m_pNewAction = nullptr;
    QAction* m_pEditAction = nullptr;
    QAction* m_pViewAction = nullptr;
    QAction* m_pDeleteAction = nullptr;
    QAction* m_pBackTestAction = nullptr;
    CStandardTabControl* m_pTabs = nullptr;
    CStrategyParamSettingWidget* m_pHomePage = nullptr;
    QAction* m_pGalleryAction = nullptr;
    std::vector<CListedTrade> m_vecTrades;
};
