// SPDX-License-Identifier: MIT
#include "revolve/CRevolveTradeParamWidget.h"

#include "hostapi/events/CEventDeliverer.h"
#include "hostapi/events/CTableEditNotice.h"
#include "hostapi/files/CFileClient.h"
#include "hostapi/files/CFileWriter.h"
#include "hostapi/kit/CAutoExpandToolBar.h"
#include "hostapi/kit/CDesktopServices.h"
#include "hostapi/kit/CFileDialog.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/CStandardTabControl.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CComboPushButton.h"
#include "hostapi/kit/controls/CIntValidator.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/controls/CSmallNoNormalButton.h"
#include "hostapi/kit/controls/CSmallNormalButton.h"
#include "hostapi/kit/tables/CStandardTable.h"
#include "hostapi/records/CAccountData.h"
#include "hostapi/records/CAccountInfo.h"
#include "hostapi/records/CFrameWorkInstrumentWhiteList.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CPositionStatics.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CAppConfig.h"
#include "hostapi/services/CHostDirectories.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/StockTypeCenter.h"
#include "hostapi/support/HostLogger.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"
#include "revolve/CHelpDialog.h"
#include "revolve/CRevolvePositionFeed.h"
#include "revolve/CRevolveStockList.h"
#include "revolve/CWhiteListImport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <boost/format.hpp>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using hostkit::u;

// Columns of the stock table.
enum {
    eColSelect = CRevolveStockList::eColSelect,
    eColStatus = CRevolveStockList::eColStatus,
    eColMarket = CRevolveStockList::eColMarket,
    eColCode = CRevolveStockList::eColCode,
    eColName = CRevolveStockList::eColName,
    eColVolume = CRevolveStockList::eColVolume,
    eColUsable = CRevolveStockList::eColUsable,
    eColStrategyVolume = CRevolveStockList::eColStrategyVolume,
    eColMarketValue = CRevolveStockList::eColMarketValue,
    eStockColumns = CRevolveStockList::eColumns,
};

// Control ids.
enum {
    eIdSourceCombo = 1,
    eIdSelectAll = 4,
    eIdSelectOther = 5,
    eIdBlacklistDelete = 6,
    eIdBlacklistDeleteAll = 7,
    eIdCodeSelector = 7, // on the black-list page, beside "全部删除"
    eIdImportBlacklist = 8,
    eIdImportWhitelist = 9,
    eIdHideBlacklisted = 10,
    eIdRevolveOption = 11,
    eIdDeleteWhitelist = 12,
    eIdHelp = 13,
    eIdDownloadSample = 14,
    eRowCheckBoxBase = 15, // a row's check mark: row id + 15
};

// Entries of the source drop-down.
enum { eSourcePositions = 0, eSourceWhitelist = 1 };

const int kStockTypeStock = 100001;
const int kPositionDataType = 547;
const int kCheckBoxAlignment = 0x84; // centred both ways
const int kAllMenus = 511;
// A white list up to this long is shown at once; a longer one in turns of
// at most kSliceMilliseconds and kRowsPerTurn rows each (the count bounds a
// turn where the clock is coarse).
const size_t kRowsShownAtOnce = 1000;
const qint64 kSliceMilliseconds = 8;
const size_t kRowsPerTurn = 2000;
const int kMenuAutoFit = 8;

// A cell text read as a decimal integer the way the C library does: leading
// spaces and a sign are allowed, no digits give 0.
qint64 leadingInteger(const QString& text)
{
    return std::strtoll(text.toUtf8().constData(), nullptr, 10);
}

} // namespace

CRevolveTradeParamWidget::CRevolveTradeParamWidget(QWidget* parent)
    : CBaseWidget("revolve_trade_param_widget", false, parent)
    , m_pList(new CRevolveStockList)
    , m_bClientType3(CAppConfig::instance()->isClientType(3))
{
    createUi();

    connect(CFileClient::instance(), &CFileClient::sigReadFinished, this,
            &CRevolveTradeParamWidget::slotReadFinished);
    if (m_bClientType3) {
        m_pTimer = new QTimer(this);
        m_pTimer->setObjectName("m_pTimer");
        connect(m_pTimer, &QTimer::timeout, this, &CRevolveTradeParamWidget::slotTimeout);
        m_pTimer->start(500);
    }
}

// The table's rows: the list's, each cell made when the table asks.
class CRevolveTradeParamWidget::CStockRows : public CBaseNormalTable::IRowSource
{
public:
    explicit CStockRows(CRevolveStockList& list) : m_list(list) {}

    int sourceRowCount() const override { return m_list.rowCount(); }
    QString sourceText(int row, int col) const override { return m_list.cellText(row, col); }
    qint64 sourceLonglong(int row, int col) const override
    {
        if (col == eColStrategyVolume)
            return m_list.rowQuantity(row);
        return IRowSource::sourceLonglong(row, col);
    }
    double sourceDouble(int row, int col) const override
    {
        if (col == eColMarketValue)
            return m_list.rowValue(row);
        return IRowSource::sourceDouble(row, col);
    }
    int sourceCheckState(int row, int col) const override
    {
        if (col != eColSelect)
            return -1;
        return m_list.rowEnabled(row) ? Qt::Checked : Qt::Unchecked;
    }
    void sourceSetChecked(int row, int col, bool checked) override
    {
        if (col == eColSelect)
            m_list.setRowEnabled(row, checked);
    }
    // Only the quantity is written from the table (its editor).
    void sourceSetLonglong(int row, int col, qint64 value) override
    {
        if (col == eColStrategyVolume)
            m_list.setRowQuantity(row, value, false);
    }
    void sourceSetText(int row, int col, const QString& text) override
    {
        bool ok = false;
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (ok)
            sourceSetLonglong(row, col, value);
    }

private:
    CRevolveStockList& m_list;
};

CRevolveTradeParamWidget::~CRevolveTradeParamWidget()
{
    // The table outlives the members: it shows nothing of the list any more.
    m_pStockTable->setRowSource(nullptr);
}

void CRevolveTradeParamWidget::createUi()
{
    const bool type3 = m_bClientType3;
    const QString toolBarKey = "tc_img_op_hedge_type_bg";
    const QString fontKey = "fnt_default_normal_fix";

    m_pTabControl = new CStandardTabControl(this);
    m_pTabControl->setObjectName("m_pTabControl");

    // Page 1: the stock list under its tool bar.
    auto* stockPage = new CWidgetList(Qt::Vertical, this);
    stockPage->setObjectName("stock_page");
    stockPage->setMargin(0, 0, 0, 0);
    stockPage->setSpacing(0);

    m_pStockToolBar = new CAutoExpandToolBar(toolBarKey, 2, 8, 2, 8, -1, this);
    m_pStockToolBar->setObjectName("m_pStockToolBar");

    m_pSourceCombo = new CComboPushButton(eIdSourceCombo, "tc_img_combo_btn_small_nonormal", 10, 24, 3, 20, false,
                                          m_pStockToolBar);
    m_pSourceCombo->setObjectName("m_pSourceCombo");
    m_pSourceCombo->addEntry(eSourcePositions, u("账号持仓"), true, true);
    m_pSourceCombo->addEntry(eSourceWhitelist, u("白名单"), false, true);
    m_pSourceCombo->setFixedSize(120, 22);

    auto smallButton = [&](int id, const char* text, int width) -> CPushButton* {
        CPushButton* button = type3 ? static_cast<CPushButton*>(new CSmallNormalButton(id, true, 1, m_pStockToolBar))
                                    : new CSmallNoNormalButton(id, true, m_pStockToolBar, false);
        button->setText(u(text));
        button->setFontKey(fontKey);
        button->setFixedSize(width, 22);
        return button;
    };
    CPushButton* selectAllButton = smallButton(eIdSelectAll, "全选", type3 ? 40 : 50);
    selectAllButton->setObjectName("select_all_button");
    CPushButton* selectOtherButton =
        type3 ? smallButton(eIdSelectOther, "全不选", 55) : smallButton(eIdSelectOther, "反选", 50);
    selectOtherButton->setObjectName("select_other_button");
    m_pImportWhitelistButton = smallButton(eIdImportWhitelist, "导入白名单", type3 ? 90 : 120);
    m_pImportWhitelistButton->setObjectName("m_pImportWhitelistButton");
    if (type3) {
        m_pDownloadSampleButton = smallButton(eIdDownloadSample, "下载示例", 75);
        m_pDownloadSampleButton->setObjectName("m_pDownloadSampleButton");
    }
    m_pHelpButton = new CPushButton("img_btn_medium_help", eIdHelp, this);
    m_pHelpButton->setObjectName("m_pHelpButton");
    m_pDeleteWhitelistButton = smallButton(eIdDeleteWhitelist, "删除白名单", type3 ? 90 : 120);
    m_pDeleteWhitelistButton->setObjectName("m_pDeleteWhitelistButton");

    m_pStockToolBar->addWidget(m_pSourceCombo);
    m_pStockToolBar->addSeparator();
    m_pStockToolBar->addWidget(selectAllButton);
    m_pStockToolBar->addWidget(selectOtherButton);
    m_pStockToolBar->addWidget(m_pImportWhitelistButton);
    if (m_pDownloadSampleButton)
        m_pStockToolBar->addWidget(m_pDownloadSampleButton);
    m_pStockToolBar->addWidget(m_pHelpButton);
    m_pStockToolBar->addSeparator();
    m_pStockToolBar->addWidget(m_pDeleteWhitelistButton);
    m_pStockToolBar->addSeparator();
    stockPage->addFixedWidget(m_pStockToolBar, eAnchorFill);

    m_pStockTable = new CStandardTable(0, stockPage, kAllMenus);
    m_pStockTable->setObjectName("m_pStockTable");
    m_pStockTable->setColumnCount(eStockColumns);
    const char* const headers[eStockColumns] = {"选择", "状态", "市场", "股票代码", "股票名称",
                                                "持仓量", "持仓可用数量", "策略可用量", "市值"};
    for (int col = 0; col < eStockColumns; ++col)
        m_pStockTable->setColumnHeader(col, u(headers[col]));
    if (type3) {
        m_pStockTable->setColumnWidth(eColSelect, 30);
        m_pStockTable->setColumnWidth(eColMarket, 35);
        m_pStockTable->setColumnWidth(eColCode, 60);
        m_pStockTable->setColumnWidth(eColName, 70);
        m_pStockTable->setFlag(m_pStockTable->flag() & ~kMenuAutoFit);
    } else {
        m_pStockTable->setColumnWidth(eColSelect, 35);
        m_pStockTable->setColumnWidth(eColMarket, 50);
        m_pStockTable->setColumnWidth(eColCode, 100);
        m_pStockTable->setColumnWidth(eColName, 100);
        m_pStockTable->setColumnWidth(eColStrategyVolume, 75);
    }

    m_pVolumeEditor = new CLineEdit(0, this, false);
    m_pVolumeEditor->setObjectName("m_pVolumeEditor");
    // Quantities are whole numbers of shares; a sign or letters would only be
    // read as 0 or as a negative value.
    m_pVolumeEditor->setValidator(new CIntValidator(0, INT_MAX, m_pVolumeEditor));
    m_pStockTable->setColumnEditor(eColStrategyVolume, m_pVolumeEditor);
    m_pStockTable->setColumnEditable(eColStrategyVolume, true);
    m_pStockTable->setColumnCheckIdBase(eColSelect, eRowCheckBoxBase);
    m_pRows.reset(new CStockRows(*m_pList));
    m_pStockTable->setRowSource(m_pRows.get());
    stockPage->addStretchWidget(m_pStockTable, 1, eAnchorFill);
    m_pTabControl->addTabWidget(u("策略股票清单"), stockPage, nullptr);

    // Page 2: the black list. Its tab stays hidden (see handleEvent, ids 10
    // and 11, for the switches that no control offers).
    m_pBlacklistPage = new CWidgetList(Qt::Vertical, this);
    m_pBlacklistPage->setObjectName("m_pBlacklistPage");
    m_pBlacklistPage->setMargin(0, 0, 0, 0);
    m_pBlacklistPage->setSpacing(0);
    m_pBlacklistToolBar = new CAutoExpandToolBar(toolBarKey, 2, 8, 2, 8, -1, this);
    m_pBlacklistToolBar->setObjectName("m_pBlacklistToolBar");
    auto* addLabel = new CSimpleTextWidget(u("添加"), m_pBlacklistToolBar);
    addLabel->setFixedSize(30, 22);
    auto* codeSelector = new COpSelectCodeWidget(eIdCodeSelector, m_pBlacklistToolBar);
    codeSelector->setObjectName("blacklist_code_selector");
    codeSelector->setStockCodeLineEditFlag(0x10000);
    codeSelector->setTradeType(0xf3ffff);
    codeSelector->setFixedWidth(120);
    auto blacklistButton = [&](int id, const char* text, int width) {
        auto* button = new CSmallNoNormalButton(id, true, m_pBlacklistToolBar, false);
        button->setText(u(text));
        button->setFontKey(fontKey);
        button->setFixedSize(width, 22);
        return button;
    };
    m_pBlacklistToolBar->addWidget(addLabel);
    m_pBlacklistToolBar->addWidget(codeSelector);
    m_pBlacklistToolBar->addSeparator();
    m_pBlacklistToolBar->addWidget(blacklistButton(eIdBlacklistDelete, "删除", 60));
    m_pBlacklistToolBar->addWidget(blacklistButton(eIdBlacklistDeleteAll, "全部删除", 60));
    m_pBlacklistToolBar->addSeparator();
    m_pBlacklistToolBar->addWidget(blacklistButton(eIdImportBlacklist, "导入黑名单", 80));
    m_pBlacklistPage->addFixedWidget(m_pBlacklistToolBar, eAnchorFill);

    m_pBlacklistTable = new CStandardTable(0, m_pBlacklistPage, kAllMenus);
    m_pBlacklistTable->setObjectName("m_pBlacklistTable");
    m_pBlacklistTable->setFlag(m_pBlacklistTable->flag() & ~kMenuAutoFit);
    m_pBlacklistTable->setColumnCount(3);
    m_pBlacklistTable->setColumnHeader(0, u("市场"));
    m_pBlacklistTable->setColumnHeader(1, u("股票代码"));
    m_pBlacklistTable->setColumnHeader(2, u("股票名称"));
    m_pBlacklistTable->setColumnWidth(0, 50);
    m_pBlacklistTable->setColumnWidth(1, 120);
    m_pBlacklistTable->setColumnWidth(2, 120);
    m_pBlacklistPage->addStretchWidget(m_pBlacklistTable, 1, eAnchorFill);
    const int blacklistTab = m_pTabControl->addTabWidget(u("黑名单"), m_pBlacklistPage, nullptr);
    m_pTabControl->setTabHidden(blacklistTab, true);

    // The base widget takes the tab control over as its content (re-parented
    // to the widget, filling it).
    setContentWidget(m_pTabControl, 0, 0, true);
}

// ---------------------------------------------------------------------------
// Simple setters

void CRevolveTradeParamWidget::setAccount(const std::string& account)
{
    m_strAccount = account;
}

void CRevolveTradeParamWidget::setIsCheckWhiteList(bool check)
{
    m_bIsCheckWhiteList = check;
}

void CRevolveTradeParamWidget::setRowsEditable(bool editable)
{
    m_pStockTable->setColumnEditable(eColStrategyVolume, editable);
    m_pStockTable->setColumnCheckable(eColSelect, editable);
}

void CRevolveTradeParamWidget::setTableControlEnable(bool enabled)
{
    m_pTabControl->setEnabled(enabled);
}

void CRevolveTradeParamWidget::setShowHideControl(bool visible)
{
    m_pImportWhitelistButton->setVisible(visible);
    m_pDeleteWhitelistButton->setVisible(visible);
    m_pHelpButton->setVisible(visible);
    if (m_pDownloadSampleButton)
        m_pDownloadSampleButton->setVisible(visible);
}

// ---------------------------------------------------------------------------
// Rows, values and the total

void CRevolveTradeParamWidget::showTotal()
{
    m_pStockTable->setStatText(eColMarketValue, formatDoubleNumber(m_pList->total(), 2, eFormatNoFlags, false,
                                                                   u("非法值")));
}

void CRevolveTradeParamWidget::showChange(int first, int last)
{
    m_pStockTable->sourceRowsChanged(first, last);
}

void CRevolveTradeParamWidget::emptyStockTable()
{
    m_vecPendingRows.clear(); // a white list still being shown is replaced
    m_vecPendingDetails.clear();
    m_nPendingRow = 0;
    ++m_nPendingGeneration;
    m_pStockTable->setUpdatesEnabled(true);
    m_pList->clearRows();
    m_pStockTable->sourceReset();
}

bool CRevolveTradeParamWidget::isRowChecked(int row) const
{
    return m_pList->hasRow(row) && m_pList->rowEnabled(row);
}

void CRevolveTradeParamWidget::setMarketValue(int row)
{
    // A row's value follows its quantity and status in the list; the table
    // shows it again with the total.
    if (!m_pList->hasRow(row))
        return;
    showChange(row, row);
    showTotal();
}

void CRevolveTradeParamWidget::applyRowState(int row, bool enabled)
{
    if (!m_pList->hasRow(row))
        return;
    m_pList->setRowEnabled(row, enabled);
    setMarketValue(row);
}

void CRevolveTradeParamWidget::updateStocks()
{
    const CRevolveStockList::CChange change = m_pList->showPositions(m_bIsCheckWhiteList && m_bApplySavedStatus);
    // An empty table shows a new list at once (one paint, with its rows).
    if (change.m_bReplaced || (change.m_bAppended && m_pStockTable->model()->rowCount() == 0))
        m_pStockTable->sourceReset();
    else if (change.m_bAppended)
        m_pStockTable->sourceRowsAppended();
    showChange(change.m_nFirst, change.m_nLast);
    showTotal();
}

// ---------------------------------------------------------------------------
// Selection

void CRevolveTradeParamWidget::selectAll(bool select)
{
    m_pList->setAllEnabled(select);
    showChange(0, m_pList->rowCount() - 1);
    showTotal();
}

void CRevolveTradeParamWidget::selectRevert()
{
    m_pList->invertAll();
    showChange(0, m_pList->rowCount() - 1);
    showTotal();
}

// ---------------------------------------------------------------------------
// Black list and white-list deletion

void CRevolveTradeParamWidget::addBlacklist(const QString& code)
{
    const auto detail = CStockManager::instance()->getInstrumentDetail(code);
    if (!detail
        || !StockTypeCenter::instance()->isTypedStock(kStockTypeStock, detail->m_strExchangeId,
                                                      detail->m_strInstrumentId))
        return;
    // Kept under the instrument's stock key whatever form the code came in,
    // so that "删除" (which builds the key from the row) finds it again.
    const std::string key = stockKey(detail->m_strExchangeId, detail->m_strInstrumentId);
    if (!m_pList->addBlacklisted(key))
        return;
    const int row = m_pBlacklistTable->appendRow();
    m_pBlacklistTable->setItemText(row, 0, detail->m_strExchangeId, true);
    m_pBlacklistTable->setItemText(row, 1, detail->m_strInstrumentId, true);
    m_pBlacklistTable->setItemText(row, 2, detail->m_strInstrumentName, true);
    emptyStockTable();
    updateStocks();
}

void CRevolveTradeParamWidget::deleteOne()
{
    const int row = m_pBlacklistTable->selectedRow();
    if (row < 0)
        return;
    const std::string key =
        qsToS(stockKey(m_pBlacklistTable->itemText(row, 0), m_pBlacklistTable->itemText(row, 1)));
    m_pBlacklistTable->removeRow(row);
    // The view would move the selection to the next row; the next "删除"
    // must take only a row the trader chooses.
    m_pBlacklistTable->clearSelection();
    m_pList->removeBlacklisted(key);
    emptyStockTable();
    updateStocks();
}

void CRevolveTradeParamWidget::deleteAll()
{
    m_pBlacklistTable->clear();
    m_pList->clearBlacklist();
    emptyStockTable();
    updateStocks();
}

void CRevolveTradeParamWidget::deleteWhitelist()
{
    const auto it = m_mapWhiteLists.find(m_strAccount);
    if (it == m_mapWhiteLists.end())
        return;
    m_mapWhiteLists.erase(it);
    emptyStockTable(); // the rows are gone, and so is the value they stood for
    showTotal();
}

// ---------------------------------------------------------------------------
// Positions and the two sources

boost::shared_ptr<CAccountInfo> CRevolveTradeParamWidget::lookUpAccount(const std::string& account,
                                                                        boost::shared_ptr<CAccountData>* data) const
{
    return CRevolvePositionFeed::lookUpAccount(account, data);
}

void CRevolveTradeParamWidget::getPosition(const std::string& account,
                                           std::vector<boost::shared_ptr<CPositionStatics>>& positions)
{
    boost::shared_ptr<CAccountData> data;
    if (!lookUpAccount(account, &data))
        return;
    std::vector<boost::shared_ptr<CDataRecord>> records;
    data->getVector(kPositionDataType, records);
    positions.clear();
    positions.reserve(records.size());
    for (const auto& record : records) {
        if (record && record->dataType() == kPositionDataType)
            positions.push_back(boost::static_pointer_cast<CPositionStatics>(record));
        else
            positions.push_back(boost::shared_ptr<CPositionStatics>());
    }
}

void CRevolveTradeParamWidget::requestAccount(const std::string& account)
{
    m_pList->clearPositions();
    emptyStockTable();
    m_strAccount = account;
    setShowHideControl(false);
    m_pSourceCombo->setCurrentEntry(eSourcePositions);
    m_pStockTable->setColumnVisible(eColVolume, true);
    m_pStockTable->setColumnVisible(eColUsable, true);
    m_pTabControl->activateTab(0);
    // The list is empty now, and so is its total (also when the account turns
    // out to have no data below).
    showTotal();
    if (m_bClientType3) {
        m_bAwaitingRefresh = true;
        return; // the next refresh fills the list
    }

    if (m_pList->load(account))
        updateStocks();
}

void CRevolveTradeParamWidget::usePosition()
{
    if (!m_strAccount.empty())
        requestAccount(m_strAccount);
    setShowHideControl(false);
}

void CRevolveTradeParamWidget::useWhitelist()
{
    showWhitelist({});
}

void CRevolveTradeParamWidget::showWhitelist(std::vector<boost::shared_ptr<CInstrumentDetail>> details)
{
    emptyStockTable();
    m_pSourceCombo->setCurrentEntry(eSourceWhitelist);
    m_pStockTable->setColumnVisible(eColVolume, false);
    m_pStockTable->setColumnVisible(eColUsable, false);
    setShowHideControl(true);

    m_vecPendingRows = m_mapWhiteLists[m_strAccount];
    if (details.size() == m_vecPendingRows.size())
        m_vecPendingDetails = std::move(details);
    m_nPendingRow = 0;
    if (m_vecPendingRows.size() <= kRowsShownAtOnce) {
        showPendingRows(false);
        return;
    }
    // A list of the whole market (an import of tens of thousands of lines)
    // is shown over several event-loop turns so that the window never waits
    // long for it. Whatever reads the rows finishes it first
    // (finishPendingRows). The table is painted once, at the end.
    m_pStockTable->setUpdatesEnabled(false);
    showPendingRows(true);
}

void CRevolveTradeParamWidget::showPendingRows(bool sliced)
{
    QElapsedTimer clock;
    clock.start();
    const size_t turnStart = m_nPendingRow;
    CStockManager* stocks = CStockManager::instance();
    while (m_nPendingRow < m_vecPendingRows.size()) {
        const size_t index = m_nPendingRow++;
        const boost::shared_ptr<CFrameWorkInstrumentWhiteList> record = m_vecPendingRows[index];
        if (record) {
            const boost::shared_ptr<CInstrumentDetail> detail =
                m_vecPendingDetails.empty()
                    ? stocks->getInstrumentDetail(record->m_strExchangeId, record->m_strInstrumentId)
                    : m_vecPendingDetails[index];
            if (detail)
                m_pList->appendWhiteListRow(*record, detail);
        }
        if (sliced && (m_nPendingRow & 15) == 0
            && (clock.elapsed() >= kSliceMilliseconds || m_nPendingRow - turnStart >= kRowsPerTurn)
            && m_nPendingRow < m_vecPendingRows.size()) {
            m_pStockTable->sourceRowsAppended();
            showTotal();
            // A newer list (emptyStockTable) or a finished one ends these
            // turns.
            const int generation = m_nPendingGeneration;
            QTimer::singleShot(0, this, [this, generation]() {
                if (generation == m_nPendingGeneration && !m_vecPendingRows.empty())
                    showPendingRows(true);
            });
            return;
        }
    }
    m_vecPendingRows.clear();
    m_vecPendingDetails.clear();
    m_nPendingRow = 0;
    m_pStockTable->sourceRowsAppended();
    m_pStockTable->setUpdatesEnabled(true);
    showTotal();
}

void CRevolveTradeParamWidget::finishPendingRows()
{
    if (!m_vecPendingRows.empty())
        showPendingRows(false);
}

void CRevolveTradeParamWidget::slotTimeout()
{
    if (m_pSourceCombo->currentIndex() != eSourcePositions || m_strAccount.empty())
        return;
    bool changed = false;
    if (!m_pList->refresh(m_strAccount, &changed))
        return;
    // The table shows the list as it was; a refresh that changed nothing has
    // nothing to write (the first one after requestAccount still writes the
    // total of the list it read).
    if (changed || m_bAwaitingRefresh)
        updateStocks();
    m_bAwaitingRefresh = false;
}

// ---------------------------------------------------------------------------
// Events

void CRevolveTradeParamWidget::onCellEdited(int row, const QString& text)
{
    if (!m_pList->hasRow(row))
        return;
    bool isNumber = false;
    qint64 quantity = text.toInt(&isNumber, 10);
    if (!isNumber)
        quantity = 0;
    // The usable position bounds the quantity. The white-list view has no
    // usable column (it is hidden and empty), so there the quantity is free.
    const bool positionView = m_pStockTable->isColumnVisible(eColUsable);
    if (positionView) {
        const qint64 limit = leadingInteger(m_pStockTable->itemText(row, eColUsable));
        if (quantity > limit)
            quantity = limit;
    }
    // In the position list the trader's quantity is kept through rebuilds
    // (black list, refresh).
    m_pList->setRowQuantity(row, quantity, positionView);
    setMarketValue(row);
}

bool CRevolveTradeParamWidget::handleEvent(int type, int id, int value, QString text, void* data)
{
    // Every action works on the whole list; the two sources and "删除白名单"
    // replace it anyway.
    if (!(type == eEventButtonClicked && (id == eSourcePositions || id == eSourceWhitelist || id == eIdDeleteWhitelist)))
        finishPendingRows();
    switch (type) {
    case eEventButtonClicked:
        switch (id) {
        case eSourcePositions:
            m_bApplySavedStatus = false;
            usePosition();
            m_bApplySavedStatus = true;
            break;
        case eSourceWhitelist:
            useWhitelist();
            break;
        case eIdSelectAll:
            selectAll(true);
            break;
        case eIdSelectOther:
            if (m_bClientType3)
                selectAll(false);
            else
                selectRevert();
            break;
        case eIdBlacklistDelete:
            deleteOne();
            break;
        case eIdBlacklistDeleteAll:
            deleteAll();
            break;
        case eIdImportWhitelist:
            importWhitelist();
            break;
        case eIdDeleteWhitelist:
            deleteWhitelist();
            break;
        case eIdHelp: {
            CHelpDialog dialog(this, getHelpString());
            dialog.exec();
            break;
        }
        case eIdDownloadSample:
            exportSample();
            break;
        default: // "导入黑名单" (8) among them
            break;
        }
        return true;
    case eEventTableCellEdited:
        if (data) {
            const auto* notice = static_cast<const CTableEditNotice*>(data);
            onCellEdited(notice->m_nRow, notice->m_strText);
        }
        return true;
    case eEventCheckToggled:
        if (id == eIdHideBlacklisted) {
            m_pList->setHideBlacklisted(value == 1);
            emptyStockTable();
            updateStocks();
        } else if (id == eIdRevolveOption) {
            m_bRevolveOption = value == 1;
        } else {
            const int row = id - eRowCheckBoxBase;
            if (m_pStockTable->hasItemCheck(row, eColSelect))
                applyRowState(row, isRowChecked(row));
        }
        return true;
    case eEventCodeChosen:
        addBlacklist(text);
        return true;
    default:
        return CBaseWidget::handleEvent(type, id, value, text, data);
    }
}

// ---------------------------------------------------------------------------
// Record mapping

void CRevolveTradeParamWidget::setParam(boost::shared_ptr<TradeInterfaceData> record)
{
    dropImport(); // a record shown now replaces what an import would bring
    m_pList->clearPositions();
    emptyStockTable();
    m_mapWhiteLists.clear();
    m_pList->setSavedRows({});
    m_strSavedRowsAccount.clear();
    m_bAwaitingRefresh = false;

    m_strUuid = record ? record->m_strUuid : std::string();
    if (!record || record->m_strAccountDisplayId.empty()) {
        m_strAccount.clear();
        m_pSourceCombo->setCurrentEntry(eSourceWhitelist);
        m_pStockTable->setColumnVisible(eColVolume, false);
        m_pStockTable->setColumnVisible(eColUsable, false);
        m_pStockTable->setStatText(eColMarketValue, QString());
        setShowHideControl(true);
        return;
    }
    m_strAccount = record->m_strAccountKey;
    m_bRevolveOption = record->m_bRevolveOption;
    m_pList->setSavedRows(record->m_vecStocks);
    m_strSavedRowsAccount = m_strAccount;
    m_mapWhiteLists[m_strAccount] = record->m_vecWhiteList;
    if (record->m_bUseWhiteList != 0)
        useWhitelist();
    else
        usePosition();
}

void CRevolveTradeParamWidget::getParam(boost::shared_ptr<TradeInterfaceData> record)
{
    finishPendingRows(); // every row of a white list still being shown
    if (!record)
        return;
    record->m_bRevolveOption = m_bRevolveOption;
    record->m_strUuid = m_strUuid;
    record->m_vecStocks.clear();
    record->m_bUseWhiteList = m_pSourceCombo->currentIndex() == eSourceWhitelist ? 1 : 0;

    const boost::shared_ptr<CAccountInfo> info = lookUpAccount(m_strAccount);
    if (!info)
        return;
    std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>& whiteList = m_mapWhiteLists[m_strAccount];
    log4cxx::LoggerPtr logger = hostLogger();

    // The rows to write: the table's, or, while the position list of client
    // type 3 waits for its first refresh, the saved rows of the account
    // (an empty table there means "not read yet", not "no stocks").
    std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>> rows;
    const bool unreadPositions = m_bAwaitingRefresh && record->m_bUseWhiteList == 0;
    if (unreadPositions) {
        if (m_strAccount == m_strSavedRowsAccount) {
            for (const auto& saved : m_pList->savedRows()) {
                if (!saved)
                    continue;
                boost::shared_ptr<CFrameWorkInstrumentWhiteList> stock(new CFrameWorkInstrumentWhiteList(*saved));
                stock->m_pAccountInfo = info;
                rows.push_back(stock);
            }
        }
    } else {
        rows.reserve(static_cast<size_t>(m_pList->rowCount()));
        for (int row = 0; row < m_pList->rowCount(); ++row) {
            boost::shared_ptr<CFrameWorkInstrumentWhiteList> stock(new CFrameWorkInstrumentWhiteList);
            stock->m_pAccountInfo = info;
            stock->m_nStockStop = m_pList->rowEnabled(row) ? 1 : 0;
            stock->m_strExchangeId = m_pList->rowMarket(row);
            stock->m_strInstrumentId = m_pList->rowCode(row);
            stock->m_nStrategyVolume = m_pList->rowQuantity(row);
            rows.push_back(stock);
        }
    }

    record->m_vecStocks.reserve(rows.size());
    for (const auto& stock : rows) {
        record->m_vecStocks.push_back(stock);

        if (logger && logger->isInfoEnabled()) {
            const std::string message =
                (boost::format("[%lld] [%s] ") % static_cast<long long>(reinterpret_cast<quintptr>(this))
                 % "CRevolveTradeParamWidget::getParam")
                    .str()
                + (boost::format("m_strExchangeId: %1%, m_strInstrumentId: %2%, m_nStockStop: %3%")
                   % stock->m_strExchangeId % stock->m_strInstrumentId % stock->m_nStockStop)
                      .str();
            logger->info(message, LOG4CXX_LOCATION);
        }

        if (record->m_bUseWhiteList == 1) {
            for (const auto& listed : whiteList) {
                if (listed && listed->m_strExchangeId == stock->m_strExchangeId
                    && listed->m_strInstrumentId == stock->m_strInstrumentId) {
                    listed->m_nStockStop = stock->m_nStockStop;
                    listed->m_nStrategyVolume = stock->m_nStrategyVolume;
                    break;
                }
            }
        }
    }
    record->m_vecWhiteList = whiteList;
}

QString CRevolveTradeParamWidget::getHelpString() const
{
    return u("csv及xls导入白名单文件按顺序需包含以下两列: 股票, 策略可用量. 其中, 股票格式为代码.市场, 如: "
             "600000.SH; 策略可用量为数量, 如: 500.");
}

// ---------------------------------------------------------------------------
// White-list import and the sample file

void CRevolveTradeParamWidget::importWhitelist()
{
    // xlsx too: the file client reads every kind by its content.
    const QString path =
        CFileDialog::getOpenFileName(this, u("导入白名单"), QString(), u("Excel Files(*.xls *.xlsx *.csv)"));
    if (path.isEmpty())
        return;
    std::string file = qsToS(path);
    startImport(file);
}

void CRevolveTradeParamWidget::importBlacklist()
{
}

void CRevolveTradeParamWidget::importBasket()
{
}

void CRevolveTradeParamWidget::dropImport()
{
    m_pImport.reset();
    m_nReadRequestId = -1;
}

void CRevolveTradeParamWidget::startImport(std::string& path)
{
    const QString file = sToQs(path);
    if (m_strAccount.empty() || !QFileInfo::exists(file))
        return;
    // A running import ends here, before any box below lets its lines in.
    dropImport();

    std::vector<boost::shared_ptr<CPositionStatics>> positions;
    getPosition(m_strAccount, positions);
    if (positions.empty()) {
        CMessageBox::information(nullptr, this, u("提示"), u("没有获取到持仓"), QMessageBox::Yes);
    }
    // The account's info is asked for once: every line's record takes it.
    auto run = std::make_shared<CWhiteListImport>(m_strAccount, lookUpAccount(m_strAccount), std::move(positions));

    // During trading hours client type 3 may only re-import stocks it already
    // lists: the rule is checked against the list as it is now.
    m_vecWhiteListBeforeImport.clear();
    if (m_bClientType3) {
        const auto listed = m_mapWhiteLists.find(m_strAccount);
        if (listed != m_mapWhiteLists.end())
            m_vecWhiteListBeforeImport = listed->second;
        run->refuseNewStocksDuringTrading(m_vecWhiteListBeforeImport);
    }
    m_bRejectedDuringTrading = false;
    m_vecImportErrors.clear();

    const bool csv = QFileInfo(file).completeSuffix() == QLatin1String("csv");
    const QString separator = csv ? QStringLiteral(",") : QStringLiteral("\t");
    m_pImport = run;

    // The callback may outlive the widget, and a newer import replaces this
    // one: it forwards only lines of the running import of a live widget.
    QPointer<CRevolveTradeParamWidget> self(this);
    std::weak_ptr<CWhiteListImport> weakRun = run;
    boost::function<int(const QString&)> callback = [self, weakRun, separator](const QString& line) -> int {
        const std::shared_ptr<CWhiteListImport> current = weakRun.lock();
        if (!self || !current || self->m_pImport != current)
            return 1;
        return self->handleImport(line, separator, current->positions());
    };
    CFileClient::instance()->readFileByLine(m_nReadRequestId, csv ? eFileTypeCsv : eFileTypeExcel, file, callback);
}

int CRevolveTradeParamWidget::handleImport(const QString& line, const QString& separator,
                                           const std::vector<boost::shared_ptr<CPositionStatics>>& positions)
{
    // The running import checks against the positions it was started with,
    // which are the ones the callback passes.
    Q_UNUSED(positions);
    if (!m_pImport || m_pImport->account().empty())
        return 1;
    return m_pImport->takeLine(line, separator);
}

bool CRevolveTradeParamWidget::isvalid(const std::vector<boost::shared_ptr<CPositionStatics>>& positions,
                                       const boost::shared_ptr<CFrameWorkInstrumentWhiteList>& record,
                                       int& positionQuantity)
{
    return CWhiteListImport::isValid(positions, record, positionQuantity);
}

QString CRevolveTradeParamWidget::reportPath()
{
    return CHostDirectories::instance()->appDataDir() + QLatin1Char('/') + QStringLiteral("whitelisterror.csv");
}

bool CRevolveTradeParamWidget::writeToFile(QString* cause)
{
    const std::vector<RevolveStockEntry> errors = std::move(m_vecImportErrors);
    m_vecImportErrors.clear();

    const QString path = reportPath();
    QString failure;
    if (!CHostDirectories::instance()->ensureAppDataDir()) {
        failure = u("无法创建文件夹 %1").arg(QDir::toNativeSeparators(CHostDirectories::instance()->appDataDir()));
    } else {
        // Written aside and put in place at the end (CFileWriter): a report
        // that cannot be written whole leaves the previous one as it was.
        QString text;
        QTextStream out(&text);
        out << tr("代码") << ',' << tr("名称") << ',' << tr("持仓量") << ',' << tr("导入可用量") << ',' << '\n';
        for (const RevolveStockEntry& error : errors) {
            out << sToQs(error.m_strCode) << ',' << sToQs(error.m_strStockName) << ',' << error.m_nVolume << ','
                << error.m_nStrategyVolume << ',' << '\n';
        }
        out.flush();
        // UTF-8 with a byte-order mark: Excel opens it with the names intact
        // on every system.
        CFileWriter::writeFile(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), &failure);
    }
    if (failure.isEmpty())
        return true;
    if (cause)
        *cause = failure;
    return false;
}

void CRevolveTradeParamWidget::slotReadFinished(int requestId, bool ok, QString text)
{
    if (requestId != m_nReadRequestId || !m_pImport)
        return;
    const std::shared_ptr<CWhiteListImport> run = m_pImport;
    dropImport();
    m_bRejectedDuringTrading = run->rejectedDuringTrading();

    if (ok) {
        m_vecImportErrors.insert(m_vecImportErrors.end(), run->errors().begin(), run->errors().end());
        if (run->list().empty()) {
            // A file of no list line (only a header, only lines that were
            // not taken) is no reason to lose the list the account has.
            CMessageBox::information(nullptr, this, u("提示"), u("文件中没有可导入的白名单"), QMessageBox::Ok);
        } else {
            m_mapWhiteLists[run->account()] = run->list();
            if (run->account() == m_strAccount)
                showWhitelist(run->listDetails());
        }
        if (!m_vecImportErrors.empty()) {
            QString cause;
            QString message = u("导入的白名单有可用大于持仓或不在持仓中 持仓量为-1 表示不在持仓中\n");
            if (writeToFile(&cause)) {
                message += u("详细请看: %1\n").arg(QDir::toNativeSeparators(reportPath())) + u("点击确定打开文件位置");
                if (CMessageBox::information(nullptr, this, u("提示"), message, QMessageBox::Ok | QMessageBox::Cancel)
                    == QMessageBox::Ok)
                    CDesktopServices::openUrl(QUrl::fromLocalFile(CHostDirectories::instance()->appDataDir()));
            } else {
                message += u("错误报告无法写入 %1: %2").arg(QDir::toNativeSeparators(reportPath()), cause);
                CMessageBox::warning(nullptr, this, u("提示"), message, QMessageBox::Ok);
            }
        }
    } else {
        // The account keeps the list it had; the failed read leaves no
        // error lines behind for a later report.
        m_vecImportErrors.clear();
        CMessageBox::warning(nullptr, this, u("提示"), text.isEmpty() ? u("导入白名单失败") : text, QMessageBox::Ok);
    }
    if (m_bRejectedDuringTrading)
        CMessageBox::information(nullptr, this, u("通知"), u("盘中不支持新增白名单！"), QMessageBox::Ok);
    // The lines not taken as written, in one more box after the others.
    const QString named = ok ? run->namedLinesText() : QString();
    if (!named.isEmpty())
        CMessageBox::information(nullptr, this, u("导入白名单"), named, QMessageBox::Ok);
}

void CRevolveTradeParamWidget::exportSample()
{
    QString target = CFileDialog::getSaveFileName(this, u("下载示例文件"), QStringLiteral("."), u("CSV files (*.csv)"));
    if (target.isEmpty())
        return;
    target = QDir::toNativeSeparators(target);
    const QString source =
        QDir::toNativeSeparators(CHostDirectories::instance()->configDir() + QDir::separator() + "sample.csv");
    auto notify = [this](const char* text) {
        CMessageBox::information(nullptr, this, u("通知"), u(text), QMessageBox::Ok);
    };
    QFile sample(source);
    if (!sample.exists()) {
        notify("下载失败，未找到示例文件！");
        return;
    }
    if (QFile::exists(target)) {
        // The same file under another spelling (a relative path, a link) is
        // the source too: replacing it would lose the sample.
        const QString canonicalTarget = QFileInfo(target).canonicalFilePath();
        if (target == source || (!canonicalTarget.isEmpty() && canonicalTarget == QFileInfo(source).canonicalFilePath())) {
            notify("无法覆盖示例源文件！");
            return;
        }
    }
    // Copied aside and put in place at the end: a failed copy leaves a file
    // that was at the target as it was.
    bool copied = false;
    if (sample.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = sample.readAll();
        copied = sample.error() == QFileDevice::NoError && CFileWriter::writeFile(target, bytes);
    }
    notify(copied ? "下载成功" : "下载失败");
}
