/*
 * Translates a framework trade between its record and a form's controls, in both directions.
 * fill() selects combo entries late, because a selection can trigger form reactions that overwrite
 * controls, and hands the stock list to the revolve editor a second time afterwards. write() runs
 * its checks first, then copies the controls, then lets the editor write its rows. For the dialog,
 * appendTaggedEntries() then sums those rows and adds its own entries to the same list, which
 * fillNetLimits() reads back on the next load. A null dialogControls() marks the strategy panel
 * and skips the dialog's steps.
 */
#include "strategysetting/CFrameworkRecordMapper.h"

#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/records/CAccountData.h"
#include "hostapi/records/CAccountInfo.h"
#include "hostapi/records/CCommissionRate.h"
#include "hostapi/records/CFrameWorkInstrumentWhiteList.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/IDataCenter.h"
#include "hostapi/services/TraderCenter.h"
#include "hostapi/support/HostHash.h"
#include "hostapi/support/KitUtils.h"
#include "revolve/CRevolveTradeParamWidget.h"
#include "strategysetting/CStrategySettingControls.h"
#include "strategysetting/SettingFieldValues.h"

#include <QTimeEdit>

#include <utility>

using namespace settingfield;

namespace {

// Trader type of credit accounts, whose records carry the credit trade type.
const int kCreditAccount = 3;

// The net limits travel as tagged entries of the stock list; -1 is "off".
const char* const kNetBuyTag = "xxxxxx";
const char* const kNetSellTag = "yyyyyy";

boost::shared_ptr<CFrameWorkInstrumentWhiteList> tagged(const boost::shared_ptr<CAccountInfo>& info,
                                                        const std::string& market, const std::string& code,
                                                        qint64 value)
{
    boost::shared_ptr<CFrameWorkInstrumentWhiteList> entry(new CFrameWorkInstrumentWhiteList);
    entry->m_pAccountInfo = info;
    entry->m_strExchangeId = market;
    entry->m_strInstrumentId = code;
    entry->m_nStrategyVolume = value;
    return entry;
}

// Gives null both when the account has no data and when its data has no info. A caller that must
// tell the two apart has to ask for the data itself first.
boost::shared_ptr<CAccountInfo> accountInfo(uint64_t accountHash)
{
    boost::shared_ptr<CAccountData> data = TraderCenter::instance()->getDataCenter()->getAccountData(accountHash);
    return data ? data->getAccountInfo() : boost::shared_ptr<CAccountInfo>();
}

} // namespace

CFrameworkRecordMapper::CFrameworkRecordMapper(CStrategyTradeControls& controls)
    : m_controls(controls)
{
}

void CFrameworkRecordMapper::fill(const boost::shared_ptr<TradeInterfaceData>& record)
{
    CStrategyTradeControls& c = m_controls;
    CStrategySettingControls* const dialog = c.dialogControls();
    const QString name = sToQs(record->m_strName);
    c.m_carried.takeFrom(*record);
    // Reset before the search below, so a framework that the combo does not list leaves no kind
    // from an earlier record behind; write() would then refuse it.
    c.m_nStrategyKind = eKindNone;
    if (dialog) {
        dialog->m_strAccountKey = sToQs(record->m_strAccountKey);
        dialog->m_strUnlistedStrategy = name;
    }

    c.m_pCodeWidget->setStockCode(sToQs(record->m_strMainCode));

    // The framework's entry; applied last, when the controls it shows are filled.
    int strategyIndex = -1;
    for (int i = 0; i < c.m_pStrategyCombo->count(); ++i) {
        const int kind = c.m_pStrategyCombo->itemData(i).toInt();
        // The name alone is not enough, since an entry of another kind may have the same text. The
        // first entry that matches in both name and kind wins, and locked frameworks are accepted
        // here although write() refuses them.
        if (c.m_pStrategyCombo->itemText(i) == name && (kind == eKindFramework || kind == eKindLockedFramework)) {
            strategyIndex = i;
            c.m_nStrategyKind = kind;
            if (dialog) {
                dialog->m_strCurrentStrategy = name;
                dialog->m_strUnlistedStrategy.clear();
            }
            break;
        }
    }

    // The account type lists its accounts; the account is chosen further down.
    if (dialog)
        selectData(dialog->m_pAccountTypeCombo, record->m_nAccountType);
    // The lookup has to follow the account type selection, which decides the accounts in the list.
    // findText gives -1 when no entry has exactly this text, and the checks further down rely on
    // that.
    const int accountIndex = c.m_pAccountCombo->findText(sToQs(record->m_strAccountDisplayId),
                                                         Qt::MatchExactly | Qt::MatchCaseSensitive);
    selectData(c.m_pPeriodCombo, record->m_nPeriod);

    c.m_pAutoRunCheck->setChecked(record->m_bAutoRun);
    c.m_pStopOnSwitchCheck->setChecked(record->m_bStopOnDaySwitch);
    if (dialog) {
        dialog->m_pForbidWhiteListCheck->setChecked(record->m_bForbidWhiteList);
        c.m_pRevolveWidget->setTableControlEnable(!record->m_bForbidWhiteList);
    }
    c.m_pRevolveWidget->setParam(record);

    c.m_pLossCheck->setChecked(record->m_bLossStop);
    if (dialog)
        dialog->m_pBalanceOnLossCheck->setChecked(record->m_bBalanceOnLossStop);
    c.setLossDetailsVisible(record->m_bLossStop);
    c.m_pLossLimitEdit->setInt(clampToEdit(record->m_dLossLimit));
    if (dialog)
        fillNetLimits(*record);

    c.m_pBalanceCheck->setChecked(record->m_bAutoBalance);
    c.setBalanceDetailsVisible(record->m_bAutoBalance);
    c.m_pBalanceTimeEdit->setTime(balanceTime(record->m_nBalanceTime));
    if (accountIndex >= 0)
        c.m_pAccountCombo->setCurrentIndex(accountIndex);

    if (strategyIndex >= 0)
        c.m_pStrategyCombo->setCurrentIndex(strategyIndex);
    // The strategy change may have asked for the account's positions; the
    // record's list is shown again over them.
    c.m_pRevolveWidget->setParam(record);

    // For the panel the work ends here: an account it does not list leaves its account combo on
    // whatever entry it had.
    if (!dialog)
        return;
    // An account the dialog does not list leaves it on "请选择账号".
    if (accountIndex < 0) {
        c.m_pAccountCombo->setCurrentIndex(0);
        const QVariant key = c.m_pAccountCombo->itemData(0);
        // The editor is given the key of entry 0 by a direct call. An entry without data has an
        // invalid key, and then the editor's account is left alone.
        if (key.isValid())
            c.m_pRevolveWidget->setAccount(qsToS(key.toString()));
    }
    // A negative index means the stored credit trade type has no entry, and the combo then keeps
    // its present choice.
    const int creditIndex = creditTradeTypeIndex(record->m_nCreditTradeType);
    if (creditIndex >= 0)
        dialog->m_pCreditTradeTypeCombo->setCurrentIndex(creditIndex);
}

void CFrameworkRecordMapper::fillNetLimits(const TradeInterfaceData& record)
{
    CStrategySettingControls& c = *m_controls.dialogControls();
    // Both limits are cleared first because the loop only switches limits on. Without this, a
    // record that has no limit entries would show those of the record filled before it.
    c.m_pNetBuyCheck->setChecked(false);
    c.m_pNetSellCheck->setChecked(false);
    c.m_pNetBuyEdit->setInt(0);
    c.m_pNetSellEdit->setInt(0);
    for (const boost::shared_ptr<CFrameWorkInstrumentWhiteList>& entry : record.m_vecStocks) {
        // A volume of -1 is what appendTaggedEntries() stores for an unticked limit, so skipping
        // it leaves the box clear and the edit at 0. A stored 0 is a real limit and ticks the box.
        if (!entry || entry->m_nStrategyVolume == -1)
            continue;
        // Market and code must both hold the tag, which keeps ordinary stock rows and the other
        // tagged entries out. If a tag occurs twice, the later entry decides the value.
        if (entry->m_strExchangeId == kNetBuyTag && entry->m_strInstrumentId == kNetBuyTag) {
            c.m_pNetBuyCheck->setChecked(true);
            c.m_pNetBuyEdit->setInt(clampToEdit(entry->m_nStrategyVolume));
        } else if (entry->m_strExchangeId == kNetSellTag && entry->m_strInstrumentId == kNetSellTag) {
            c.m_pNetSellCheck->setChecked(true);
            c.m_pNetSellEdit->setInt(clampToEdit(entry->m_nStrategyVolume));
        }
    }
}

ERecordRefusal CFrameworkRecordMapper::write(const boost::shared_ptr<TradeInterfaceData>& record)
{
    const CStrategyTradeControls& c = m_controls;
    const CStrategySettingControls* const dialog = c.dialogControls();
    if (!record)
        return eWrongRecordType;
    boost::shared_ptr<CInstrumentDetail> detail;
    // The dialog also refuses a record without a listed strategy and names
    // it; the panel writes the strategy its list shows.
    const ERecordRefusal refusal = dialog ? dialog->checkStrategyAndCode(detail) : c.checkMainCode(detail);
    if (refusal != eRecordBuilt)
        return refusal;
    // A framework the user may see but not store never becomes a record.
    if (c.m_nStrategyKind == eKindLockedFramework)
        return eLockedFramework;
    if (c.m_nStrategyKind != eKindFramework)
        return eWrongRecordType;

    // The record changes from here on, so a refusal by appendTaggedEntries() returns it partly
    // written. The carried id and UUID replace the record's own; CStrategyTradeSaver sets the ones
    // it wants after this method returns.
    c.m_carried.giveTo(*record);
    record->m_strName = qsToS(c.m_pStrategyCombo->currentText());
    record->m_strAccountDisplayId = qsToS(c.m_pAccountCombo->currentText());
    record->m_strAccountKey = qsToS(c.m_pAccountCombo->currentData().toString());
    record->m_strMainCode = stockKey(detail->m_strExchangeId, detail->m_strInstrumentId);
    record->m_nPeriod = c.m_pPeriodCombo->currentData().toLongLong();
    record->m_bAutoRun = c.m_pAutoRunCheck->isChecked();
    record->m_bStopOnDaySwitch = c.m_pStopOnSwitchCheck->isChecked();
    record->m_bLossStop = c.m_pLossCheck->isChecked();
    record->m_dLossLimit = c.m_pLossLimitEdit->toInt();
    record->m_bAutoBalance = c.m_pBalanceCheck->isChecked();
    record->m_nBalanceTime = timeValue(c.m_pBalanceTimeEdit->time());
    // The panel has no controls for these three fields, so for it they keep the values the record
    // came with, such as those of the stored trade being edited.
    if (dialog) {
        record->m_nAccountType = dialog->m_pAccountTypeCombo->currentData().toInt();
        // The box counts only together with the loss stop: ticked while the loss stop is off, it
        // is stored as false.
        record->m_bBalanceOnLossStop = c.m_pLossCheck->isChecked() && dialog->m_pBalanceOnLossCheck->isChecked();
        record->m_bForbidWhiteList = dialog->m_pForbidWhiteListCheck->isChecked();
    }

    // The editor's rows must be in the record before appendTaggedEntries() runs, because the
    // market value is summed from them.
    c.m_pRevolveWidget->getParam(record);
    if (!dialog)
        return eRecordBuilt;
    const ERecordRefusal tagRefusal = appendTaggedEntries(*record);
    if (tagRefusal != eRecordBuilt)
        return tagRefusal;

    // Other account types get 0, so a choice left in the combo from a credit account is not
    // stored. The account type must already have been written above.
    record->m_nCreditTradeType =
        record->m_nAccountType == kCreditAccount ? dialog->m_pCreditTradeTypeCombo->currentData().toInt() : 0;
    return eRecordBuilt;
}

ERecordRefusal CFrameworkRecordMapper::appendTaggedEntries(TradeInterfaceData& record)
{
    const CStrategySettingControls& c = *m_controls.dialogControls();
    // Market value of the enabled stocks the host knows, at their valuation price.
    double total = 0;
    // This sum has to come before the first push_back below, or the tagged entries would be read
    // as stocks. For example, 300 units at a price of 2.5 add 750; null rows, rows with a stop
    // value of 0 and unknown instruments add nothing.
    for (const boost::shared_ptr<CFrameWorkInstrumentWhiteList>& stock : record.m_vecStocks) {
        if (!stock || stock->m_nStockStop == 0)
            continue;
        if (boost::shared_ptr<CInstrumentDetail> known =
                CStockManager::instance()->getInstrumentDetail(stock->m_strExchangeId, stock->m_strInstrumentId))
            total += static_cast<double>(stock->m_nStrategyVolume) * known->m_dPrice;
    }

    const uint64_t accountHash = hash(record.m_strAccountKey);
    // Asked separately because accountInfo() returns null in either case, while the caller gets a
    // different refusal for missing data than for missing info.
    if (!TraderCenter::instance()->getDataCenter()->getAccountData(accountHash))
        return eNoAccountData;
    boost::shared_ptr<CAccountInfo> info = accountInfo(accountHash);
    if (!info)
        return eNoAccountInfo;
    // The entry is added even when the limit is off, with -1 as its value, so a record written by
    // the dialog has both net limit entries.
    record.m_vecStocks.push_back(
        tagged(info, kNetBuyTag, kNetBuyTag, c.m_pNetBuyCheck->isChecked() ? c.m_pNetBuyEdit->toInt() : -1));
    info = accountInfo(accountHash);
    if (!info)
        return eNoAccountInfo;
    record.m_vecStocks.push_back(
        tagged(info, kNetSellTag, kNetSellTag, c.m_pNetSellCheck->isChecked() ? c.m_pNetSellEdit->toInt() : -1));
    // The value is stored in hundredths as a whole number: a total of 750 becomes 75000, and
    // anything below a hundredth is cut off.
    record.m_vecStocks.push_back(tagged(info, "marketvalue", "marketvalue", static_cast<qint64>(total * 100)));

    // The commission rates of two reference stocks, in millionths; only when
    // the host answers the lookup.
    for (const auto& reference : {std::make_pair("SZ", "000001"), std::make_pair("SH", "600000")}) {
        boost::shared_ptr<CCommissionRate> rate =
            TraderCenter::instance()->queryCommission(*info, reference.first, reference.second);
        if (!rate)
            continue;
        // An answer without a rate is stored as 0, while no answer adds no entry at all. The cast
        // drops the fraction: a rate of 0.0001234567 gives 123.
        const qint64 value = rate->m_bHasRate ? static_cast<qint64>(rate->m_dRate * 1000000) : 0;
        record.m_vecStocks.push_back(
            tagged(info, "commission", stockKey(std::string(reference.first), std::string(reference.second)), value));
    }
    return eRecordBuilt;
}
