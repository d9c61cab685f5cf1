// SPDX-License-Identifier: MIT
#include "strategysetting/CTradeSaveService.h"

#include "gridparam/CGridOrderPreview.h"
#include "gridparam/CGridOrderPreviewDialog.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/records/CAccount.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/services/CUserConfig.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"
#include "strategysetting/CMainCodeFit.h"
#include "strategysetting/CStrategyRecordValues.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace {

using hostkit::u;

bool isGridEditor(EStrategyEditor editor)
{
    return editor == EStrategyEditor::Grid || editor == EStrategyEditor::RatioGrid
           || editor == EStrategyEditor::EnhanceGrid || editor == EStrategyEditor::FutureGrid;
}

// The account's own trader type: a form's account list may show every type.
int accountTypeOf(const CStrategyFormValues& values)
{
    int accountType = values.m_nAccountType;
    const std::string key = qsToS(values.m_strAccountKey);
    if (boost::shared_ptr<CUserConfig> config = getUserConfig()) {
        for (const boost::shared_ptr<CAccount>& account : config->accounts()) {
            if (account->getKey() == key)
                accountType = account->getType();
        }
    }
    return accountType;
}

// The side the futures grid editor trades (0 long, 1 short): it follows the
// dialog's direction.
int gridSide(const CStrategyFormValues& values)
{
    return values.m_nFutureDirection != 0 ? 1 : 0;
}

// Two records are the same trade when their values are.
template <class Record>
bool sameTrade(const Record& a, const Record& b)
{
    return CStrategyRecordValues::read(a) == CStrategyRecordValues::read(b);
}

} // namespace

QString CTradeSaveService::mainCodeRefusal(const CStrategyFormValues& values)
{
    const boost::shared_ptr<CInstrumentDetail> detail = CStockManager::instance()->getInstrumentDetail(values.m_strMainCode);
    if (!detail)
        return QString();
    return CMainCodeFit::refusal(*detail, values.m_nStrategyKind, values.m_strStrategy, accountTypeOf(values),
                                 values.m_strAccount);
}

CTradeSaveService::GridVerdict CTradeSaveService::gridVerdict(const CStrategyFormValues& values)
{
    GridVerdict verdict;
    // Without the instrument there is no tick to check against; the record
    // refuses the code itself.
    CGridOrderPreview::Result preview;
    const CStrategyView& view = CStrategyViews::find(values.m_nStrategyKind, values.m_strStrategy, values.m_eViews);
    if (!isGridEditor(view.editor) || !values.m_params
        || !CStockManager::instance()->getInstrumentDetail(values.m_strMainCode)
        || !CGridOrderPreviewDialog::computePreview(values.m_strStrategy, *values.m_params, gridSide(values),
                                                    values.m_strMainCode, values.m_strAccountKey, &preview))
        return verdict;
    for (const CGridOrderPreview::Warning& warning : preview.warnings)
        (CGridOrderPreview::blocksHandover(warning.kind) ? verdict.faults : verdict.notes) << u("· ") + warning.text;
    return verdict;
}

bool CTradeSaveService::confirmTradable(const CStrategyFormValues& values, QWidget* parent)
{
    const QString refusal = mainCodeRefusal(values);
    if (!refusal.isEmpty()) {
        CMessageBox::warning(nullptr, parent, u("提示"), refusal, QMessageBox::Ok);
        return false;
    }
    const GridVerdict verdict = gridVerdict(values);
    if (!verdict.faults.isEmpty()) {
        CMessageBox::warning(nullptr, parent, u("网格参数有误"),
                             u("网格参数有误,不能保存:\n%1").arg(verdict.faults.join('\n')), QMessageBox::Ok);
        return false;
    }
    if (verdict.notes.isEmpty())
        return true;
    const QString question = u("委托预览提示:\n%1\n\n是否仍然保存?").arg(verdict.notes.join('\n'));
    return CMessageBox::information(nullptr, parent, u("委托预览"), question, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No)
           == QMessageBox::Yes;
}

QString CTradeSaveService::refusalText(ERecordRefusal refusal, const CStrategyFormValues& values)
{
    switch (refusal) {
    case eNoStrategy:
        return u("请选择策略");
    case eStrategyNotListed:
        return u("策略%1已不在策略列表中,不能保存").arg(values.m_strUnlistedStrategy);
    case eUnknownCode:
        return u("主图代码%1无效,请重新选择").arg(values.m_strMainCode);
    case eLockedFramework:
        return u("当前用户不能保存交易框架%1").arg(values.m_strStrategy);
    case eNoAccountData:
        return u("账号%1的资金数据不可用,不能保存").arg(values.m_strAccount);
    case eNoAccountInfo:
        return u("账号%1没有账号信息,不能保存").arg(values.m_strAccount);
    case eWrongRecordType:
    case eRecordBuilt:
        break;
    }
    return u("策略类型与记录不符,不能保存");
}

bool CTradeSaveService::storeStrategy(EGridStrategyMode mode, const boost::shared_ptr<CTradeStrategyData>& record,
                                      QString& error, bool* unchanged)
{
    if (unchanged)
        *unchanged = false;
    CStrategyTradeManager* manager = CStrategyTradeManager::instance();
    if (!record) {
        error = u("策略不存在");
        return false;
    }
    if (mode == eGridStrategyModeEdit) {
        boost::shared_ptr<CTradeStrategyData> stored;
        if (manager->getStrategy(record->m_nId, stored) && stored && sameTrade(*record, *stored)) {
            if (unchanged)
                *unchanged = true;
            return true;
        }
    }
    const bool stored = mode == eGridStrategyModeEdit ? manager->updateStrategy(record) : manager->addStrategy(record);
    if (!stored)
        error = manager->lastError();
    return stored;
}

bool CTradeSaveService::storeFramework(EGridStrategyMode mode, const boost::shared_ptr<TradeInterfaceData>& record,
                                       const boost::shared_ptr<TradeInterfaceData>& original, QString& error,
                                       bool* unchanged)
{
    if (unchanged)
        *unchanged = false;
    if (!record) {
        error = u("策略不存在");
        return false;
    }
    CTradeFrameworkSource* source = CTradeFrameworkSource::instance();
    const bool edit = mode == eGridStrategyModeEdit && original;
    // An edit keeps the trade's unique id; a new trade gets a fresh one.
    if (edit) {
        record->m_nId = original->m_nId;
        record->m_strUuid = original->m_strUuid.empty() ? newUuid() : original->m_strUuid;
        if (sameTrade(*record, *original)) {
            if (unchanged)
                *unchanged = true;
            return true;
        }
        return source->replaceInterface(original->m_strName, original->m_strAccountKey, record, error,
                                        frameworkSaveFlag());
    }
    record->m_strUuid = newUuid();
    return source->addInterface(record, error, frameworkSaveFlag());
}

bool CTradeSaveService::storedValues(EGridStrategyMode mode, const CStrategyFormValues& values,
                                     CStrategyFormValues& stored)
{
    if (values.isFramework()) {
        if (mode == eGridStrategyModeEdit) {
            const boost::shared_ptr<TradeInterfaceData> record = CTradeFrameworkSource::instance()->checkInterface(
                qsToS(values.m_strStrategy), qsToS(values.m_strAccountKey));
            if (!record)
                return false;
            stored = CStrategyRecordValues::read(*record, values.m_eViews);
            return true;
        }
        stored = CStrategyRecordValues::read(TradeInterfaceData(), values.m_eViews);
        return true;
    }
    if (mode == eGridStrategyModeEdit) {
        boost::shared_ptr<CTradeStrategyData> record;
        if (!CStrategyTradeManager::instance()->getStrategy(values.m_carried.m_nRecordId, record) || !record)
            return false;
        stored = CStrategyRecordValues::read(*record, values.m_eViews);
        return true;
    }
    stored = CStrategyRecordValues::read(CTradeStrategyData(), values.m_eViews);
    return true;
}

bool CTradeSaveService::storeValues(EGridStrategyMode mode, const CStrategyFormValues& values, QString& error,
                                    bool* unchanged)
{
    if (unchanged)
        *unchanged = false;
    const bool edit = mode == eGridStrategyModeEdit;
    if (!values.isFramework()) {
        boost::shared_ptr<CTradeStrategyData> record(new CTradeStrategyData);
        const ERecordRefusal refusal = CStrategyRecordValues::write(values, *record);
        if (refusal != eRecordBuilt) {
            error = refusalText(refusal, values);
            return false;
        }
        return storeStrategy(mode, record, error, unchanged);
    }
    boost::shared_ptr<TradeInterfaceData> record(new TradeInterfaceData);
    const ERecordRefusal refusal = CStrategyRecordValues::write(values, *record);
    if (refusal != eRecordBuilt) {
        error = refusalText(refusal, values);
        return false;
    }
    // Stored trades are matched by the name and account key the record gets.
    const boost::shared_ptr<TradeInterfaceData> stored =
        CTradeFrameworkSource::instance()->checkInterface(record->m_strName, record->m_strAccountKey);
    if (edit && !stored) {
        error = u("策略交易已不在列表中,不能保存");
        return false;
    }
    if (!edit && stored) {
        error = u("账号%1已有交易框架%2").arg(values.m_strAccount, values.m_strStrategy);
        return false;
    }
    return storeFramework(mode, record, stored, error, unchanged);
}

bool CTradeSaveService::restoreStrategy(const boost::shared_ptr<CTradeStrategyData>& record, qint64 changedAt,
                                        QString& error)
{
    CStrategyTradeManager* manager = CStrategyTradeManager::instance();
    if (manager->restoreStrategy(record, changedAt))
        return true;
    error = manager->lastError();
    return false;
}

bool CTradeSaveService::restoreFramework(const boost::shared_ptr<TradeInterfaceData>& record, qint64 changedAt,
                                         QString& error)
{
    return CTradeFrameworkSource::instance()->restoreInterface(record, changedAt, error);
}

bool CTradeSaveService::frameworkSaveFlag()
{
    const boost::shared_ptr<CUserConfig> config = getUserConfig();
    return !(config && config->hasLocalFileSignalFrameWorkDbfAuth());
}

std::string CTradeSaveService::newUuid()
{
    static boost::uuids::random_generator generator;
    return boost::uuids::to_string(generator());
}
