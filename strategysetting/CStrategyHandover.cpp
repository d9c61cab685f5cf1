/*
 * Checks the contents of the strategy setting dialog step by step and, when no step objects, posts
 * them to the host as a record. The checks return true to let the flow go on and read the controls
 * afresh, so they share no state but the controls themselves. The last step leaves the building to
 * one of two record mappers, chosen by the kind of the strategy, and turns a refusal code they
 * return into the text the trader sees. Nothing is posted before that step.
 */
#include "strategysetting/CStrategyHandover.h"

#include "gridparam/CGridOrderPreview.h"
#include "gridparam/CGridOrderPreviewDialog.h"
#include "hostapi/events/CStrategyRecordEvent.h"
#include "hostapi/kit/CCommonDialog.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/CMessageTip.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CSmallNormalButton.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CAlgorithmAuthorityConfig.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/CUserConfig.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"
#include "strategysetting/CFormulaParamSet.h"
#include "strategysetting/CFrameworkRecordMapper.h"
#include "strategysetting/CMainCodeFit.h"
#include "strategysetting/CStrategyRecordMapper.h"
#include "strategysetting/CStrategySettingControls.h"

#include <QStringList>

#include <string>
#include <utility>

namespace {

using hostkit::u;

} // namespace

// Keeps references to the controls and the dialog, so both must outlive this object.
CStrategyHandover::CStrategyHandover(CStrategySettingControls& controls, CCommonDialog& dialog,
                                     std::function<void()> refreshView)
    : m_controls(controls)
    , m_dialog(dialog)
    , m_refreshView(std::move(refreshView))
{
}

bool CStrategyHandover::run()
{
    // A read-only dialog hands nothing over, whatever enabled the button.
    if (!m_controls.m_pStrategyCombo || m_controls.m_eMode == eGridStrategyModeReadOnly)
        return false;
    // The order counts: each step runs only when those before it passed. Edits are settled before
    // the grid check reads the editor. Parameters saved in the second step stay saved even when a
    // later step refuses.
    if (!checkAccountChosen() || !settleEditedParameters() || !checkModelTrading() || !checkMainCode()
        || !checkGridParameters())
        return false;
    return deliverRecord();
}

bool CStrategyHandover::checkAccountChosen()
{
    // Recognises "nothing chosen" by the placeholder text that CStrategyLists puts first in the
    // combo. Both literals must stay identical; if one were reworded, the placeholder would pass
    // as an account.
    if (m_controls.m_pAccountCombo->currentText() != u("请选择账号"))
        return true;
    CMessageTip::showTip(m_controls.m_pOkButton, eAlignBelow, u("请选择账号"), 3, 300);
    return false;
}

bool CStrategyHandover::settleEditedParameters()
{
    CFormulaParamSet params(m_controls, &m_dialog);
    if (!params.hasUnsavedEdits())
        return true;
    if (CMessageBox::information(nullptr, &m_dialog, u("提示"), u("参数被修改,是否保存?"),
                                 QMessageBox::Ok | QMessageBox::No)
        != QMessageBox::Ok)
        return true; // the record takes the edits as they stand; the file keeps its set
    if (!params.save())
        return false;
    // Runs only after a successful save, so the steps that follow read the controls as the refresh
    // left them.
    m_refreshView();
    return true;
}

bool CStrategyHandover::checkModelTrading()
{
    // The item data hold the account key that the host is asked about; the combo's text is only
    // for the message.
    const QString accountKey = m_controls.m_pAccountCombo->currentData().toString();
    if (CAlgorithmAuthorityConfig::instance()->bCheckAccountModelAuthority(qsToS(accountKey)))
        return true;
    CMessageBox::warning(nullptr, &m_dialog, u("提示"),
                         u("账号%1没有模型交易功能的权限，不能下单！").arg(m_controls.m_pAccountCombo->currentText()),
                         QMessageBox::Ok);
    return false;
}

bool CStrategyHandover::checkMainCode()
{
    const CStrategySettingControls& c = m_controls;
    boost::shared_ptr<CInstrumentDetail> detail
        = CStockManager::instance()->getInstrumentDetail(c.m_pCodeWidget->getStockCode());
    if (!detail)
        return true;
    // The account's own trader type: the account list may show every type.
    int accountType = c.m_pAccountTypeCombo->currentData().toInt();
    // The type combo's value read above stands when there is no user configuration or no account
    // has this key.
    const std::string key = qsToS(c.m_pAccountCombo->currentData().toString());
    if (boost::shared_ptr<CUserConfig> config = getUserConfig()) {
        for (const boost::shared_ptr<CAccount>& account : config->accounts()) {
            if (account->getKey() == key)
                accountType = account->getType();
        }
    }
    const QString refusal = CMainCodeFit::refusal(*detail, c.m_nStrategyKind, c.m_pStrategyCombo->currentText(),
                                                  accountType, c.m_pAccountCombo->currentText());
    if (refusal.isEmpty())
        return true;
    CMessageBox::warning(nullptr, &m_dialog, u("提示"), refusal, QMessageBox::Ok);
    return false;
}

bool CStrategyHandover::checkGridParameters()
{
    // Without the instrument there is no tick to check against; the record
    // refuses the code itself.
    const CGridOrderPreviewDialog::Source source = m_controls.previewSource();
    // Filled by computePreview() in the condition below; its warnings count only once that call
    // has returned true.
    CGridOrderPreview::Result preview;
    if (!CStockManager::instance()->getInstrumentDetail(source.code)
        || !CGridOrderPreviewDialog::computePreview(source, &preview))
        return true;
    QStringList faults;
    QStringList notes;
    // The parentheses are needed: << binds tighter than ?:, so without them the text would be
    // appended to the notes only and a fault would never reach its list.
    for (const CGridOrderPreview::Warning& warning : preview.warnings)
        (CGridOrderPreview::blocksHandover(warning.kind) ? faults : notes) << u("· ") + warning.text;
    // Faults come first and end the step. With one fault and two notes the trader sees just the
    // fault; the notes come up on a later try, once no fault is left.
    if (!faults.isEmpty()) {
        CMessageBox::warning(nullptr, &m_dialog, u("网格参数有误"),
                             u("网格参数有误,不能保存:\n%1").arg(faults.join('\n')), QMessageBox::Ok);
        return false;
    }
    if (notes.isEmpty())
        return true;
    const QString question = u("委托预览提示:\n%1\n\n是否仍然保存?").arg(notes.join('\n'));
    // Any answer but Yes stops the handover and leaves the parameters in the editor.
    return CMessageBox::information(nullptr, &m_dialog, u("委托预览"), question, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No)
           == QMessageBox::Yes;
}

bool CStrategyHandover::deliverRecord()
{
    CStrategySettingControls& c = m_controls;
    // Frameworks, also those the user may not store (their record refuses
    // them), become framework records; everything else a strategy record.
    const int kind = c.m_pStrategyCombo->currentData().toInt();
    ERecordRefusal refusal;
    // An empty combo yields an invalid variant, whose toInt() is 0. The count test keeps that 0
    // from being taken for a framework kind and sends the case to the strategy mapper, which has a
    // refusal for it.
    if (c.m_pStrategyCombo->count() > 0 && (kind == eKindFramework || kind == eKindLockedFramework)) {
        boost::shared_ptr<TradeInterfaceData> record(new TradeInterfaceData);
        refusal = CFrameworkRecordMapper(c).write(record);
        // Posting happens inside each branch because the record types differ. The framework event
        // also carries the account key, the strategy event below does not.
        if (refusal == eRecordBuilt)
            CStrategyRecordEvent::post(m_dialog, c.m_eMode, record, c.m_strAccountKey);
    } else {
        boost::shared_ptr<CTradeStrategyData> record(new CTradeStrategyData);
        refusal = CStrategyRecordMapper(c).write(record);
        if (refusal == eRecordBuilt)
            CStrategyRecordEvent::post(m_dialog, c.m_eMode, record);
    }
    if (refusal == eRecordBuilt)
        return true;
    CMessageBox::warning(nullptr, &m_dialog, u("提示"), refusalText(refusal), QMessageBox::Ok);
    return false;
}

QString CStrategyHandover::refusalText(ERecordRefusal refusal) const
{
    const CStrategySettingControls& c = m_controls;
    switch (refusal) {
    case eNoStrategy:
        return u("请选择策略");
    case eStrategyNotListed:
        // The combo cannot supply this name, as it does not list it. It is the one
        // CStrategyRecordMapper::fill() kept when it found no matching entry.
        return u("策略%1已不在策略列表中,不能保存").arg(c.m_strUnlistedStrategy);
    case eUnknownCode:
        return u("主图代码%1无效,请重新选择").arg(c.m_pCodeWidget->getStockCode());
    case eLockedFramework:
        return u("当前用户不能保存交易框架%1").arg(c.m_pStrategyCombo->currentText());
    case eNoAccountData:
        return u("账号%1的资金数据不可用,不能保存").arg(c.m_pAccountCombo->currentText());
    case eNoAccountInfo:
        return u("账号%1没有账号信息,不能保存").arg(c.m_pAccountCombo->currentText());
    // These two leave the switch for the general text below it. With no default label, a compiler
    // can warn about a new refusal code that has no case here; until it gets one, it shows the
    // general text too.
    case eWrongRecordType:
    case eRecordBuilt:
        break;
    }
    return u("策略类型与记录不符,不能保存");
}
