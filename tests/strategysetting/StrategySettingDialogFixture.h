// SPDX-License-Identifier: MIT
#pragma once

// What the strategy setting dialog's tests share: the host profile, the
// fixture with its control lookups, and the records the mapping tests use.

#include "common/GridSets.h"
#include "common/HostRecordRecorder.h"
#include "common/MessageBoxAnswers.h"
#include "common/TestHost.h"
#include "common/TestText.h"

#include "gridparam/CEnhanceGridHelpDialog.h"
#include "gridparam/CEnhanceGridV2HelpDialog.h"
#include "gridparam/CGridOrderPreviewDialog.h"
#include "gridparam/CGridTradeParamWidget.h"
#include "hostapi/events/CEventDeliverer.h"
#include "hostapi/events/CHostEventBus.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/CMessageTip.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CRadioButtonGroup.h"
#include "hostapi/kit/panels/CFormulaParamVisualizeWidget.h"
#include "hostapi/kit/tables/CMultiParamsTable.h"
#include "hostapi/kit/tables/CParamCellDelegate.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/records/CFrameWorkInstrumentWhiteList.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/support/CycleName.h"
#include "strategysetting/CSpliterLineWidget.h"
#include "strategysetting/CStrategySettingDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include <cmath>
#include <set>
#include <string>
#include <vector>


namespace dialogtest {

using testhost::u;
using HostRecords = testhost::HostRecordRecorder;
using Answers = testhost::MessageBoxAnswers;

// One user with every right, stock, futures, credit and option accounts, the
// strategies of every view and two store frameworks (the second one locked
// for this user).
const char* const kProfile = R"({
  "userConfig": {
    "userText": "trader01",
    "rights": { "hasSystemStrategyAuth": true, "hasShowSystemStrategyAuth": true, "hasShowMineStrategyAuth": true,
                "hasShowTradeFrameworkPermission": true, "hasLocalShowTradeFrameworkPermission": true },
    "deniedStrategies": ["算法T0"]
  },
  "accounts": [
    { "key": "2_10010001", "displayId": "10010001", "display": "股票10010001", "type": 2,
      "commissions": { "SZ000001": 0.00025 } },
    { "key": "1_80012345", "displayId": "80012345", "display": "期货80012345", "type": 1 },
    { "key": "3_20020001", "displayId": "20020001", "display": "信用20020001", "type": 3 },
    { "key": "2_10010002", "displayId": "10010002", "display": "股票10010002", "type": 2, "modelTrading": false },
    { "key": "2_10010003", "displayId": "10010003", "type": 2, "inDataCenter": false },
    { "key": "2_10010004", "displayId": "10010004", "type": 2, "hasAccountInfo": false },
    { "key": "6_30030001", "displayId": "30030001", "display": "期权30030001", "type": 6 }
  ],
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "price": 11.86, "stockTypes": [100001] },
    { "market": "SH", "code": "510300", "name": "沪深300ETF", "priceTick": 0.001, "price": 4.712,
      "stockTypes": [100003] },
    { "market": "SH", "code": "601318", "name": "中国平安", "priceTick": 0.01, "price": 57.4, "stockTypes": [100001] },
    { "market": "SH", "code": "000300", "name": "沪深300", "priceTick": 0.01, "price": 4602.35, "stockTypes": [100004] },
    { "market": "SH", "code": "10009865", "name": "50ETF购3月2800", "priceTick": 0.0001, "price": 0.1523,
      "unit": "张", "minTradeUnit": 1, "stockTypes": [100006] },
    { "market": "SHFE", "code": "rb2605", "name": "螺纹钢2605", "priceTick": 1, "price": 3186, "unit": "手",
      "minTradeUnit": 1, "stockTypes": [100008] }
  ],
  "catalogs": {
    "系统策略": [
      { "name": "网格策略", "scriptType": 1, "modelType": 5 },
      { "name": "期权网格", "scriptType": 1, "modelType": 5 },
      { "folder": "比例", "children": [ { "name": "比例网格", "scriptType": 1, "modelType": 5 } ] },
      { "name": "增强网格策略", "scriptType": 1, "modelType": 5 },
      { "name": "增强网格策略V2", "scriptType": 1, "modelType": 5 },
      { "name": "期货网格", "scriptType": 1, "modelType": 5 },
      { "name": "算法T0", "scriptType": 1, "modelType": 5 },
      { "name": "双均线策略", "scriptType": 1, "modelType": 3 },
      { "name": "无参公式", "scriptType": 1, "modelType": 3 },
      { "name": "MACD策略", "scriptType": 0, "modelType": 3 }
    ],
    "我的策略": [ { "name": "我的均线突破", "scriptType": 3, "modelType": 3 } ]
  },
  "formulas": [
    { "name": "网格策略", "period": 86400 },
    { "name": "双均线策略", "period": 300,
      "params": [ { "name": "SHORT", "value": 5, "min": 1, "max": 120, "step": 1, "desc": "短期均线周期" },
                  { "name": "LONG", "value": 20, "min": 2, "max": 250, "step": 1, "desc": "长期均线周期" } ] },
    { "name": "无参公式", "period": 60 },
    { "name": "MACD策略", "period": 86400,
      "params": [ { "name": "M", "value": 9, "min": 2, "max": 200, "step": 1, "desc": "DEA周期" } ] }
  ],
  "frameworks": [
    { "name": "日内回转", "texts": ["trader02"], "firstAutoBalance": true },
    { "name": "篮子交易", "texts": ["trader01"], "firstAutoBalance": false }
  ],
  "localFrameworks": ["日内回转", "本地回转"]
})";

// Opens the protected operations for the tests.
class Probe : public CStrategySettingDialog
{
public:
    using CStrategySettingDialog::loadStrategy;
    using CStrategySettingDialog::refreshStrategys;
    using CStrategySettingDialog::setCurrentTradeType;
    using CStrategySettingDialog::updateUi;
};

// Keeps no dialog as a member; the helpers are static and take the dialog as an argument. A test
// can therefore load a different profile first and then build its dialog, or run several dialogs
// one after another.
struct Dialog : ::testing::Test {
    void SetUp() override
    {
        testhost::loadProfile(kProfile);
        // Parameter sets are saved to files, so this is called again for each test instead of once
        // for the run.
        testhost::tempAppDir();
    }

    // The dialog's own control of that name: the editors it embeds carry
    // members of the same names (the revolve list has an m_pHelpButton too).
    template <class T>
    static T* find(QWidget* dialog, const char* name)
    {
        // This is a cast across to a second base class, so it gives null when the widget passed in
        // is not a CEventDeliverer.
        const CEventDeliverer* owner = dynamic_cast<CEventDeliverer*>(dialog);
        T* widget = nullptr;
        // findChildren descends into the embedded editors as well, which is why the name and type
        // alone do not settle which control is meant.
        for (T* candidate : dialog->findChildren<T*>(QString::fromLatin1(name))) {
            // An owned candidate ends the search even when another was noted before: with an
            // editor's button first and the dialog's second, the second one is returned.
            if (CEventDeliverer::ownerOf(candidate) == owner) {
                widget = candidate;
                break;
            }
            // Notes the first namesake as a fallback, for names that no candidate owned by the
            // dialog carries.
            if (!widget)
                widget = candidate;
        }
        // EXPECT instead of ASSERT, because a fatal gtest assertion needs a function returning
        // void. A null is still returned after the failure is recorded.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static CComboBox* combo(QWidget* dialog, const char* name) { return find<CComboBox>(dialog, name); }

    // Chooses an entry by its text the way the trader would, so that the combo
    // reports it (also when it is the current one already).
    static void choose(QWidget* dialog, const char* comboName, const char* text)
    {
        CComboBox* box = combo(dialog, comboName);
        const int index = box->findText(u(text));
        // A missing text leaves this helper, but the calling test carries on with the selection it
        // had.
        ASSERT_GE(index, 0) << text;
        // Setting the index a combo already has is no change and would go unreported. Passing
        // through -1 makes it one: with entry 2 current, the steps are 2, -1, 2.
        box->setCurrentIndex(-1);
        box->setCurrentIndex(index);
    }

    // isVisibleTo asks whether the widget would be visible if the dialog were, so this works
    // before show(). A hidden parent row makes it false too.
    static bool shown(QWidget* dialog, const char* name) { return find<QWidget>(dialog, name)->isVisibleTo(dialog); }

    static QStringList texts(CComboBox* box)
    {
        QStringList result;
        for (int i = 0; i < box->count(); ++i)
            result << box->itemText(i);
        return result;
    }
};

using StrategyPtr = boost::shared_ptr<CTradeStrategyData>;
using FrameworkPtr = boost::shared_ptr<TradeInterfaceData>;
using StockPtr = boost::shared_ptr<CFrameWorkInstrumentWhiteList>;

// Opens the record operations of the dialog.
class RecordProbe : public CStrategySettingDialog
{
public:
    using CStrategySettingDialog::getParam;
    using CStrategySettingDialog::updateUi;
};

// Fills the four members the mapping tests compare. The same type carries real stocks, such as
// SH/600000 with volume 500, and the tagged values a framework record keeps in the same vector.
inline StockPtr stock(const char* market, const char* code, qint64 volume, int stop = 1)
{
    StockPtr entry(new CFrameWorkInstrumentWhiteList);
    entry->m_strExchangeId = market;
    entry->m_strInstrumentId = code;
    entry->m_nStrategyVolume = volume;
    entry->m_nStockStop = stop;
    return entry;
}

// The display id and the key have to name the same account, for example 20020001 with 3_20020001.
// The account type stays 2, so a caller using another kind of account sets it afterwards.
inline FrameworkPtr framework(const char* account = "10010001", const char* key = "2_10010001")
{
    FrameworkPtr record(new TradeInterfaceData);
    record->m_nId = 7;
    record->m_strName = "日内回转";
    record->m_strAccountDisplayId = account;
    record->m_nAccountType = 2;
    record->m_strAccountKey = key;
    record->m_strMainCode = "SH600000";
    record->m_nPeriod = 300;
    record->m_nHiddenA = 3;
    // Needs more than 32 bits, so a mapping that passes the value through an int would change it.
    record->m_nHiddenB = 1LL << 40;
    record->m_nHiddenC = -5;
    record->m_nHiddenD = 99;
    record->m_bAutoBalance = true;
    // Times are hours times 100 plus minutes: 930 is 9 x 100 + 30, or 09:30.
    record->m_nBalanceTime = 930;
    record->m_bAutoRun = true;
    record->m_bStopOnDaySwitch = true;
    record->m_bLossStop = true;
    record->m_bBalanceOnLossStop = true;
    // The fraction shows whether the dialog rounds or truncates the limit.
    record->m_dLossLimit = 20000.9;
    // Two tagged entries in place of stocks: the first carries a limit that is on, the second uses
    // -1 for a limit that is off.
    record->m_vecStocks = {stock("xxxxxx", "xxxxxx", 1000000), stock("yyyyyy", "yyyyyy", -1)};
    return record;
}

inline StrategyPtr strategy(const char* name)
{
    StrategyPtr record(new CTradeStrategyData);
    record->m_nId = 11;
    record->m_strName = QString::fromUtf8(name);
    record->m_strMainCode = "SH510300";
    record->m_nPeriod = 900;
    record->m_nHiddenA = 4;
    record->m_nHiddenB = 5;
    record->m_nHiddenC = 6;
    record->m_nHiddenD = 8;
    record->m_strAccountDisplayId = "10010001";
    record->m_nAccountType = 2;
    record->m_bAutoRun = true;
    record->m_bAutoBalance = true;
    // Stands for a time that was not set, as opposed to 0, which would read as 00:00.
    record->m_nBalanceTime = -1;
    record->m_nTradeMode = 1;
    record->m_nFutureDirection = 1;
    record->m_nSecurityPoolType = 49;
    record->m_nLoginDelay = 1;
    record->m_bCancelOnStop = true;
    record->m_strRemark = QString::fromUtf8("备注");
    // Has to follow the assignment of m_strName, because the parameter set takes its name from the
    // record at this moment.
    record->m_pParams.reset(new CFromulaExpandData(record->m_strName));
    return record;
}

// Grid parameters that trade on SH600000 (tick 0.01, lots of 100) without a
// note: two buys from 11.80 down by 0.10 above a lowest price of 11.00, no
// sells (the fixture's account holds no 600000 to sell).
inline boost::shared_ptr<CFromulaExpandData> tradableGrid()
{
    testhost::GridShape shape;
    shape.buyBase = 11.80;
    shape.buyLowest = 11.00;
    shape.sellBase = 11.90;
    shape.sellHighest = 12.60;
    shape.spread = 0.10;
    return testhost::gridSet(shape);
}

// The dialog entries (tag, value) that follow the stocks of a framework record.
inline std::vector<std::pair<std::string, qint64>> tags(const FrameworkPtr& record)
{
    // Keeps the order and any duplicates of the record, so comparing the result also checks the
    // sequence of the entries. Null entries are not allowed, as each one is dereferenced.
    std::vector<std::pair<std::string, qint64>> result;
    for (const StockPtr& entry : record->m_vecStocks)
        result.emplace_back(entry->m_strExchangeId + "/" + entry->m_strInstrumentId, entry->m_nStrategyVolume);
    return result;
}

} // namespace dialogtest
