// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CBaseWidget.h"
#include "revolve/RevolveStockEntry.h"
#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CAccountData;
class CAccountInfo;
class CAutoExpandToolBar;
class CComboPushButton;
class CFrameWorkInstrumentWhiteList;
class CInstrumentDetail;
class CLineEdit;
class CPositionStatics;
class CPushButton;
class CRevolveStockList;
class CStandardTabControl;
class CStandardTable;
class CWhiteListImport;
class CWidgetList;
class QTimer;
class TradeInterfaceData;

// Parameter panel of revolve trading (intraday round trips over a list of
// stocks of one account). The list comes from the account's positions
// ("账号持仓") or from its white list ("白名单"); each stock is enabled or
// paused and carries the quantity the strategy may trade; the statistics line
// sums the market value of the enabled stocks. The strategy setting dialog and
// the strategy parameter widget embed one and show it for trade frameworks:
// they call setIsCheckWhiteList, setParam and requestAccount, and collect the
// list with getParam.
//
// Client type 3 builds a narrower tool bar and table and refreshes the
// position list every 500 ms; the other client types load it once per
// requestAccount.
//
// A row's selection is a check mark of the kit table (no widget per row); the
// table delivers its toggles as event 69 with id row + 15. The list and its
// rules are CRevolveStockList's (no widget): the positions read from the host
// (the one-time load and the timed refresh), the rows with their statuses,
// the black list and the total. The table shows the list's rows as its row
// source, asking for each cell's text when it paints it; the widget tells it
// which rows a change touched. CWhiteListImport takes the lines of a
// white-list file.
class STRATEGYTRADE_EXPORT CRevolveTradeParamWidget : public CBaseWidget
{
    Q_OBJECT

public:
    explicit CRevolveTradeParamWidget(QWidget* parent = nullptr);
    ~CRevolveTradeParamWidget() override;

    // Shows a record: its account's positions or white list with the saved
    // statuses. A null record, or one without an account, shows a new empty
    // strategy. The widget shares the record's white-list entries.
    void setParam(boost::shared_ptr<TradeInterfaceData> record);
    // Writes the list into the record: source, rows with status and quantity,
    // the account's white list. A null record is left alone.
    void getParam(boost::shared_ptr<TradeInterfaceData> record);
    // Sets the account whose list is shown; nothing is loaded.
    void setAccount(const std::string& account);
    // Shows the account's positions (for client type 3 from the next refresh).
    void requestAccount(const std::string& account);
    // Whether the saved rows' statuses apply to the positions shown (true when
    // an existing strategy is edited or shown).
    void setIsCheckWhiteList(bool check);
    // Lets the user edit the quantities and switch the rows, or not; the tool
    // bar and the tabs stay as they are. (Named for what it does: a virtual
    // setEnabled(bool) here would hide QWidget::setEnabled, which is not
    // virtual, so a caller holding a QWidget* would get the other one.)
    virtual void setRowsEditable(bool editable);
    // Enables or disables the whole list with its tool bar.
    void setTableControlEnable(bool enabled);

    // Buttons, row check marks, cell edits and the code selector of the panel.
    bool handleEvent(int type, int id, int value, QString text, void* data) override;

protected slots:
    // End of a white-list file read.
    void slotReadFinished(int requestId, bool ok, QString text);
    // The refresh of the position list (client type 3).
    void slotTimeout();

protected:
    void createUi();
    // Rebuilds the list from m_mapStocks: new stocks get rows, existing rows
    // are rewritten in place; the total is summed again.
    void updateStocks();
    void selectAll(bool select);
    void selectRevert();
    // Values the row at its quantity and the instrument's valuation price.
    void setMarketValue(int row);
    void deleteOne();
    void deleteAll();
    void deleteWhitelist();
    void addBlacklist(const QString& code);
    // Shows or hides the white-list buttons.
    void setShowHideControl(bool visible);

    // White-list import and the sample file.
    void importWhitelist();
    void importBlacklist();
    void importBasket();
    void startImport(std::string& path);
    int handleImport(const QString& line, const QString& separator,
                     const std::vector<boost::shared_ptr<CPositionStatics>>& positions);
    bool isvalid(const std::vector<boost::shared_ptr<CPositionStatics>>& positions,
                 const boost::shared_ptr<CFrameWorkInstrumentWhiteList>& record, int& positionQuantity);
    void exportSample();
    // Writes the error report and empties m_vecImportErrors; false (with the
    // cause) when the report could not be written, the previous one kept.
    bool writeToFile(QString* cause = nullptr);

    QString getHelpString() const;

    void usePosition();
    void useWhitelist();
    void getPosition(const std::string& account, std::vector<boost::shared_ptr<CPositionStatics>>& positions);

private:
    class CStockRows;

    // The account's data and info when the account is a stock (2) or credit
    // (3) account; null otherwise.
    boost::shared_ptr<CAccountInfo> lookUpAccount(const std::string& account,
                                                  boost::shared_ptr<CAccountData>* data = nullptr) const;
    // The toggle rule of a row's check mark.
    void applyRowState(int row, bool enabled);
    void onCellEdited(int row, const QString& text);
    void showTotal();
    void emptyStockTable();
    bool isRowChecked(int row) const;
    // The table repaints the rows the list changed.
    void showChange(int first, int last);

    CStandardTabControl* m_pTabControl = nullptr;
    CAutoExpandToolBar* m_pStockToolBar = nullptr;
    CComboPushButton* m_pSourceCombo = nullptr;
    CStandardTable* m_pStockTable = nullptr;
    CWidgetList* m_pBlacklistPage = nullptr;
    CAutoExpandToolBar* m_pBlacklistToolBar = nullptr;
    CStandardTable* m_pBlacklistTable = nullptr;
    CLineEdit* m_pVolumeEditor = nullptr;
    CPushButton* m_pImportWhitelistButton = nullptr;
    CPushButton* m_pDeleteWhitelistButton = nullptr;
    CPushButton* m_pDownloadSampleButton = nullptr;
    CPushButton* m_pHelpButton = nullptr;
    std::string m_strAccount;
    bool m_bRevolveOption = false;
    // The loaded entry's unique id, written back so the host keeps its identity.
    std::string m_strUuid;
    // The stock list: positions, rows, black list, saved rows, total.
    std::unique_ptr<CRevolveStockList> m_pList;
    std::unique_ptr<CStockRows> m_pRows;
    std::map<std::string, std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>> m_mapWhiteLists;
    std::vector<RevolveStockEntry> m_vecImportErrors;
    int m_nReadRequestId = -1;
    QTimer* m_pTimer = nullptr;
    bool m_bIsCheckWhiteList = false;
    bool m_bApplySavedStatus = true;
    std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>> m_vecWhiteListBeforeImport;
    bool m_bRejectedDuringTrading = false;

    // Client type 3 at construction: the narrow layout and the timed refresh.
    bool m_bClientType3 = false;
    // Client type 3: the position list has been emptied for an account and
    // waits for the refresh that reads it (getParam then writes the saved
    // rows of that account instead of the empty table).
    bool m_bAwaitingRefresh = false;
    // The account whose saved rows the list holds.
    std::string m_strSavedRowsAccount;

    // The running white-list import: the list is built there, aside from
    // the account's list, and put in place only when the read ends well; a
    // newer import or setParam drops it, and its remaining lines are ignored.
    std::shared_ptr<CWhiteListImport> m_pImport;

    // The white-list records still to be shown by useWhitelist (a long list
    // is shown over several event-loop turns), the next one, and a count
    // that ends the turns of a list that was replaced.
    std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>> m_vecPendingRows;
    size_t m_nPendingRow = 0;
    int m_nPendingGeneration = 0;
    // The instrument of each pending row when the rows are an import's list,
    // as its lines found them a moment before; empty: each is looked up.
    std::vector<boost::shared_ptr<CInstrumentDetail>> m_vecPendingDetails;
    // useWhitelist, with the instruments of the rows when they are known.
    void showWhitelist(std::vector<boost::shared_ptr<CInstrumentDetail>> details);
    // Appends the pending rows: all of them, or sliced, for one turn.
    void showPendingRows(bool sliced);
    // Shows the rest of the pending rows at once.
    void finishPendingRows();
    // Ends the running import without a trace (its end signal is ignored).
    void dropImport();
    // The error report: "whitelisterror.csv" in the application-data folder.
    static QString reportPath();
};
