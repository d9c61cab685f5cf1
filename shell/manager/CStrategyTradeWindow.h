// SPDX-License-Identifier: MIT
#pragma once

#include "shell/manager/CTradeListModel.h"
#include "strategytrade/EGridStrategyMode.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class CComboBox;
class CLineEdit;
class CStandardTabControl;
class CStrategyParamSettingWidget;
class CStrategySettingDialog;
class CTradeFilterModel;
class CTradeStrategyData;
class QAction;
class QLabel;
class QTableView;
class QVBoxLayout;
class TradeInterfaceData;

// The host's strategy-trade manager, "策略交易": the list of the stored trades
// of both kinds (formula and grid strategies from the strategy-trade manager,
// framework trades from the trade framework store) and the actions on them.
//
// The list is a CTradeListModel shown through a CTradeFilterModel: a click on
// a column title sorts by it, the filter box (Ctrl+F) and the account choice
// narrow it. 新建, 编辑 and 查看 open the module's strategy setting dialog in
// mode 0, 1 and 2, centred on the window; a double click or Return opens a
// row for editing, or in the viewer where it cannot be edited (its framework
// is no longer offered). 复制 opens a new trade with the selected one's values
// and no account, for the trader to choose. The record the dialog hands over
// (event 3197) is added to or updated in its store and only its row is
// listed again. A store that refuses the record (a database write failed, a
// framework trade with that name and account exists) says why and opens the
// dialog again with what the trader typed.
//
// 删除 asks first; 撤销删除 (Ctrl+Z) stores the deleted trades again, the last
// first, with every field, for as long as the window lives. 导出 writes the
// list as shown to CSV or XLSX (CTradeListExport). 回测参数 opens the back-test
// dialog on a formula trade (with "运行回测"), 回测 the back-test window on a
// grid trade; the "首页" tab is the strategy panel as the
// host's home page.
//
// The window's geometry, its column widths and order and the sort order are
// kept in "strategy-host.ini" of the host's configuration directory, read when
// the window is made and written when it closes. Closing while a dialog it
// opened holds edits that were not handed over asks first.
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
    // Return and double click: 编辑, or 查看 where the row cannot be edited.
    void openTrade();
    void copyTrade();
    void deleteTrade();
    void undoDelete();
    void exportTrades();
    // 回测参数 of the selected formula trade: the back-test dialog on the
    // formula, its panel on the stored trade; what the dialog collects is
    // written into the formula and the trade saved.
    void backTestParams();

    // Stores a record the setting dialog handed over in `mode` (the framework
    // trade's stored name and account in `original` for an edit) and lists
    // its row; false, with the reason, when the store refused it.
    bool storeHandedOver(EGridStrategyMode mode, const boost::shared_ptr<CTradeStrategyData>& strategy,
                         const boost::shared_ptr<TradeInterfaceData>& framework,
                         const boost::shared_ptr<TradeInterfaceData>& original, QString& error);

    // Number of listed trades (filtered out or not).
    int tradeCount() const;
    // The file the window's settings are kept in.
    static QString settingsPath();

public slots:
    // "回测" of the selected grid trade: its back-test window (CBackTestWindow),
    // on the trade's last stored run.
    void slotBackTest();

signals:
    // "组件展示": the shell opens its gallery of the module's classes.
    void sigGalleryRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The list's first paint starts the reading of the parameter sets.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The default size within the screen's available area, centred in it.
    void placeByDefault();
    // A trade as the delete question names it: strategy, main code, account
    // and remark (its number without a remark), one per line.
    QString tradeDescription(const CTradeListModel::CRow& row) const;

    // A trade taken out by 删除, kept for 撤销删除.
    struct CDeletedTrade {
        boost::shared_ptr<CTradeStrategyData> m_pStrategy;
        boost::shared_ptr<TradeInterfaceData> m_pFramework;
        qint64 m_nChangedAt = 0;
    };

    void createActions();
    void createUi();
    // The records the list read only in part are read whole after its first
    // paint, a few each event-loop turn; one that does not read turns its
    // row into a damaged one (strategyDamaged).
    void readParamsInTurns();
    // "首页": the strategy panel, made when the tab is first shown.
    void createHomePage();
    void restoreSettings();
    void saveSettings();
    // "首页": the strategy panel as the host's home page, a new trade each
    // time; "确定" saves it through the stores and lists it.
    void saveHomePageTrade();
    void updateActions();
    void updateCountText();
    // The account choice: every account a row lists, the chosen one kept.
    // After a save or an undo only the row's account is added (a save costs
    // one row); an account whose last row went stays until the next refresh.
    void fillAccountChoice();
    void addAccountChoice(const QString& account);
    // The account a listed row shows; empty when no row lists `key`.
    QString listedAccount(const CTradeListModel::CKey& key) const;
    // The listed row of the selected line; null when none is selected.
    const CTradeListModel::CRow* selectedTrade() const;
    // The stored record of the selected formula trade and its id; null when
    // no readable formula trade is selected.
    boost::shared_ptr<CTradeStrategyData> selectedStrategy(int& id) const;
    // 删除 of a row the store could not read: asks, then the store deletes it.
    void deleteDamagedRow(const CTradeListModel::CRow& row);
    void selectTrade(const CTradeListModel::CKey& key);
    // Whether a row can only be viewed: its framework is no longer offered.
    static bool isViewOnly(const CTradeListModel::CRow& row);
    // 编辑 and 查看: the dialog in `mode` on the selected trade, read from its store.
    void openSelectedTrade(EGridStrategyMode mode);
    // Opens the dialog for one trade (null records: a new one) and stores
    // what it hands over; repeats while the store refuses the record.
    void runDialog(EGridStrategyMode mode, boost::shared_ptr<CTradeStrategyData> strategy,
                   boost::shared_ptr<TradeInterfaceData> framework);
    // Whether the open dialog's controls differ from what they showed when
    // it opened.
    bool openDialogHasEdits() const;

    CTradeListModel* m_pTradeList = nullptr;
    bool m_bParamsReadStarted = false;
    QVBoxLayout* m_pHomeLayout = nullptr;
    CTradeFilterModel* m_pShownTrades = nullptr;
    QTableView* m_pTradeTable = nullptr;
    CLineEdit* m_pFilterEdit = nullptr;
    CComboBox* m_pAccountFilterCombo = nullptr;
    QLabel* m_pCountLabel = nullptr;
    QLabel* m_pStoreLabel = nullptr;
    QAction* m_pNewAction = nullptr;
    QAction* m_pEditAction = nullptr;
    QAction* m_pViewAction = nullptr;
    QAction* m_pOpenAction = nullptr;
    QAction* m_pCopyAction = nullptr;
    QAction* m_pDeleteAction = nullptr;
    QAction* m_pUndoDeleteAction = nullptr;
    QAction* m_pExportAction = nullptr;
    QAction* m_pBackTestAction = nullptr;
    QAction* m_pFindAction = nullptr;
    CStandardTabControl* m_pTabs = nullptr;
    CStrategyParamSettingWidget* m_pHomePage = nullptr;
    QAction* m_pGalleryAction = nullptr;
    std::vector<CDeletedTrade> m_vecDeleted;
    QPointer<CStrategySettingDialog> m_pOpenDialog;
    QStringList m_vecOpenDialogState;
};
