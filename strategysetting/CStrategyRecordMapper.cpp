/*
 * Copies a trade strategy record into the controls of a strategy form and builds one from them
 * again. It serves two forms: dialogControls() is null for the one without the dialog's own rows,
 * and those rows are then skipped both ways. Values held in m_carried are taken from the record in
 * fill() and given back in write(). Both directions use CStrategyViews to decide whether a grid
 * editor or the formula widget holds the parameter set. write() only fills the record; posting it
 * is left to the caller.
 */
#include "strategysetting/CStrategyRecordMapper.h"

#include "gridparam/CGridParamEditorBase.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CRadioButtonGroup.h"
#include "hostapi/kit/panels/CFormulaParamVisualizeWidget.h"
#include "hostapi/records/CFormulaCatalogDetail.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/support/KitUtils.h"
#include "strategysetting/CStrategySettingControls.h"
#include "strategysetting/SettingFieldValues.h"

#include <QTimeEdit>

using namespace settingfield;

namespace {

// Trade mode "两融买卖": margin trading, with its security pool type.
const int kMarginTradeMode = 1;

} // namespace

CStrategyRecordMapper::CStrategyRecordMapper(CStrategyTradeControls& controls)
    : m_controls(controls)
{
}

// The record must not be null, as it is dereferenced at once; write() is the one that tests for
// null. The strategy is chosen before the period, trade mode and parameters, so the record's
// values replace what a change event may have put there.
void CStrategyRecordMapper::fill(const boost::shared_ptr<CTradeStrategyData>& record)
{
    CStrategyTradeControls& c = m_controls;
    CStrategySettingControls* const dialog = c.dialogControls();
    c.m_carried.takeFrom(*record);
    c.m_nStrategyKind = eKindNone;
    // The name counts as unlisted until the loop below finds it. If it does not, the name stays
    // here for the refusal message.
    if (dialog)
        dialog->m_strUnlistedStrategy = record->m_strName;

    c.m_pCodeWidget->setStockCode(record->m_strMainCode);

    if (dialog) {
        dialog->m_pStrategyAutoRunCheck->setChecked(record->m_bAutoRun);
        dialog->m_pStrategyBalanceCheck->setChecked(record->m_bAutoBalance);
        // Setting the check box by code reports no event, so the rows that depend on it are
        // switched here.
        dialog->setStrategyBalanceDetailsVisible(record->m_bAutoBalance);
        // A delay of one second or less is the host's "not set".
        dialog->m_pLoginDelayEdit->setInt(record->m_nLoginDelay <= 1 ? 10 : record->m_nLoginDelay);
        dialog->m_pCancelOnStopCheck->setChecked(record->m_bCancelOnStop);
        dialog->m_pStrategyBalanceTimeEdit->setTime(balanceTime(record->m_nBalanceTime));
    }

    int strategyIndex = -1;
    for (int i = 0; i < c.m_pStrategyCombo->count(); ++i) {
        const int kind = c.m_pStrategyCombo->itemData(i).toInt();
        // Framework entries are passed over even when the name matches, since their records have
        // another type. A locked framework can match, and write() then refuses it. The first match
        // wins.
        if (c.m_pStrategyCombo->itemText(i) == record->m_strName && kind != eKindFramework) {
            strategyIndex = i;
            c.m_nStrategyKind = kind;
            if (dialog) {
                // Name and kind are set before the combo moves further down, so a handler of that
                // change finds them in place.
                dialog->m_strCurrentStrategy = record->m_strName;
                dialog->m_strUnlistedStrategy.clear();
            }
            break;
        }
    }

    if (dialog)
        selectData(dialog->m_pAccountTypeCombo, record->m_nAccountType);
    const int accountIndex =
        c.m_pAccountCombo->findText(record->m_strAccountDisplayId, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // When the list lacks the record's account, the combo keeps its current entry.
    if (accountIndex >= 0)
        c.m_pAccountCombo->setCurrentIndex(accountIndex);

    if (strategyIndex >= 0)
        c.m_pStrategyCombo->setCurrentIndex(strategyIndex);

    selectData(c.m_pPeriodCombo, record->m_nPeriod);
    if (dialog) {
        selectData(dialog->m_pTradeModeCombo, record->m_nTradeMode);
        selectData(dialog->m_pFutureDirectionCombo, record->m_nFutureDirection);
        // Only the row's visibility depends on the trade mode. The pool type is set here and read
        // in write() in either mode, so a record with mode 0 keeps its value while the row is
        // hidden.
        dialog->m_pPoolTypeRow->setVisible(record->m_nTradeMode == kMarginTradeMode);
        dialog->m_pPoolTypeGroup->setChecked(record->m_nSecurityPoolType);
    }

    // The parameter set goes to the editor of the record's strategy.
    const QString& name = record->m_strName;
    // Looked up by name alone, because the kind is still eKindNone when the strategy is not
    // listed. write() has a kind by then and uses both.
    const CStrategyView& view = CStrategyViews::forStrategyName(name, c.views());
    if (CGridParamEditorBase* grid = c.gridEditor(view.editor)) {
        if (view.adjustsFormulaType)
            grid->adjustFormulaType(name);
        grid->setPriceType(record->m_strMainCode);
        grid->setParam(record->m_pParams);
    } else {
        c.m_pFormulaParamWidget->setFormulaDetail(record->m_pParams);
    }

    if (dialog)
        dialog->m_pRemarkEdit->setText(record->m_strRemark);
}

// The record is first changed after the last refusal, so a refused call leaves it as it came.
// eRecordBuilt from the check below means no objection so far.
ERecordRefusal CStrategyRecordMapper::write(const boost::shared_ptr<CTradeStrategyData>& record)
{
    const CStrategyTradeControls& c = m_controls;
    const CStrategySettingControls* const dialog = c.dialogControls();
    if (!record)
        return eWrongRecordType;
    // Set by the check below and dereferenced further down for the main code, so that check must
    // have passed first.
    boost::shared_ptr<CInstrumentDetail> detail;
    // The dialog also refuses a record without a listed strategy and names
    // it; the panel writes the strategy its list shows.
    const ERecordRefusal refusal = dialog ? dialog->checkStrategyAndCode(detail) : c.checkMainCode(detail);
    if (refusal != eRecordBuilt)
        return refusal;
    // The handover sends both framework kinds to the other mapper; these tests cover callers that
    // do not sort them. The locked kind has its own code and so gets its own message.
    if (c.m_nStrategyKind == eKindLockedFramework)
        return eLockedFramework;
    if (c.m_nStrategyKind == eKindFramework)
        return eWrongRecordType;

    const QString name = c.m_pStrategyCombo->currentText();
    // Comes before the assignments below, so where both set a field, the value from the controls
    // wins.
    c.m_carried.giveTo(*record);
    record->m_strName = name;
    record->m_strAccountDisplayId = c.m_pAccountCombo->currentText();
    // Put together from the instrument the host found, not from the text in the code widget.
    record->m_strMainCode = sToQs(stockKey(detail->m_strExchangeId, detail->m_strInstrumentId));
    // The enhanced grids run on ticks whatever the combo shows.
    record->m_nPeriod = CStrategyViews::forStrategyName(name, c.views()).runsOnTicks
                            ? 0
                            : c.m_pPeriodCombo->currentData().toLongLong();

    // Starts a fresh set under the strategy's name. The editor fills it at the end, and nothing of
    // a set the record held before is kept.
    record->m_pParams.reset(new CFromulaExpandData(name));
    record->m_pParams->m_strAccount = record->m_strAccountDisplayId;

    if (dialog) {
        record->m_nAccountType = dialog->m_pAccountTypeCombo->currentData().toInt();
        record->m_bAutoRun = dialog->m_pStrategyAutoRunCheck->isChecked();
        record->m_bAutoBalance = dialog->m_pStrategyBalanceCheck->isChecked();
        record->m_nTradeMode = dialog->m_pTradeModeCombo->currentData().toInt();
        record->m_nFutureDirection = dialog->m_pFutureDirectionCombo->currentData().toInt();
        // fill() shows 10 for a stored delay of 1 or less, so a record that came with 0 is written
        // back with 10 unless the trader changes it.
        record->m_nLoginDelay = dialog->m_pLoginDelayEdit->toInt();
        record->m_bCancelOnStop = dialog->m_pCancelOnStopCheck->isChecked();
        record->m_nBalanceTime = timeValue(dialog->m_pStrategyBalanceTimeEdit->time());
        record->m_nSecurityPoolType = dialog->m_pPoolTypeGroup->checkedId();
        record->m_strRemark = dialog->m_pRemarkEdit->text();

        // When the catalogue has no entry of this name, the model and script types keep the values
        // they had before.
        if (boost::shared_ptr<CFormulaCatalogDetail> entry = CFormulaOperateManager::instance()->getCatalog(name)) {
            record->m_nModelType = entry->modelType();
            record->m_nScriptType = entry->getScriptType();
        }
    }

    // The editor the view shows writes the set: a grid editor for the scripted
    // grid strategies of the form's views, the formula widget for everything else.
    if (CGridParamEditorBase* grid = c.gridEditor(CStrategyViews::find(c.m_nStrategyKind, name, c.views()).editor))
        grid->getParam(record->m_pParams);
    else
        c.m_pFormulaParamWidget->getFormulaDetail(record->m_pParams);
    return eRecordBuilt;
}
