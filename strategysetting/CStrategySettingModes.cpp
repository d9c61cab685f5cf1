// SPDX-License-Identifier: MIT
#include "strategysetting/CStrategySettingModes.h"

#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CRadioButtonGroup.h"
#include "hostapi/kit/controls/CSmallNormalButton.h"
#include "hostapi/support/Utf8Text.h"
#include "revolve/CRevolveTradeParamWidget.h"
#include "strategysetting/CSpliterLineWidget.h"
#include "strategysetting/CStrategySettingControls.h"
#include "strategysetting/SettingRows.h"

#include <QTimeEdit>

using settingrows::setAllEnabled;

namespace {

using hostkit::u;

} // namespace

void CStrategySettingModes::apply(CStrategySettingControls& c)
{
    // A framework that may be stored gives ok true and own false, a locked one gives false for
    // both, and any other kind gives true for both.
    const bool ok = c.m_nStrategyKind != eKindLockedFramework;
    const bool own = c.m_nStrategyKind != eKindFramework && c.m_nStrategyKind != eKindLockedFramework;
    // The inputs of the strategy record's own rows and "保存参数", which writes
    // the formula's saved set; only read-only locks them.
    const std::initializer_list<QWidget*> strategyInputs = {c.m_pRemarkEdit,          c.m_pDelayRow,
                                                            c.m_pStrategyBalanceCheck, c.m_pStrategyBalanceTimeEdit,
                                                            c.m_pCancelOnStopRow,     c.m_pParamButtonRow};

    // The futures rule has to stay after this switch, because cases here enable the account type
    // combo and would undo it.
    switch (c.m_eMode) {
    case eGridStrategyModeNew:
        c.m_pStrategyCombo->setEnabled(true);
        // The editor list is not in this group, so in a new trade it keeps the state the view
        // switching gave it.
        setAllEnabled({c.m_pAccountCombo, c.m_pAccountTypeCombo, c.m_pCreditTradeTypeCombo, c.m_pCodeWidget,
                       c.m_pPeriodCombo, c.m_pRunOptionRow, c.m_pLossRow, c.m_pBalanceRow, c.m_pOkButton,
                       c.m_pForbidWhiteListCheck, c.m_pTradeModeCombo, c.m_pFutureDirectionCombo, c.m_pPoolTypeGroup},
                      ok);
        setAllEnabled(strategyInputs, true);
        break;
    case eGridStrategyModeEdit: {
        const bool firstAccount = c.m_pAccountCombo->currentIndex() == 0;
        c.m_pStrategyCombo->setEnabled(false);
        // For a framework the account stays open only while the first entry is current: at index 2
        // both flags are false and the combo locks, whereas any other kind at index 2 has own true
        // and keeps it open.
        c.m_pAccountCombo->setEnabled(firstAccount || own);
        c.m_pAccountTypeCombo->setEnabled(firstAccount || own);
        c.m_pCreditTradeTypeCombo->setEnabled(own);
        setAllEnabled({c.m_pCodeWidget, c.m_pPeriodCombo, c.m_pRunOptionRow, c.m_pEditorList, c.m_pLossRow,
                       c.m_pBalanceRow, c.m_pOkButton, c.m_pForbidWhiteListCheck, c.m_pTradeModeCombo,
                       c.m_pFutureDirectionCombo, c.m_pPoolTypeGroup},
                      ok);
        setAllEnabled(strategyInputs, true);
        break;
    }
    case eGridStrategyModeReadOnly:
        // Only the parameter area stays open, to look through; nothing can
        // leave the dialog, so "确定" is locked too.
        setAllEnabled({c.m_pStrategyCombo, c.m_pAccountCombo, c.m_pAccountTypeCombo, c.m_pCreditTradeTypeCombo,
                       c.m_pCodeWidget, c.m_pPeriodCombo, c.m_pRunOptionRow, c.m_pLossRow, c.m_pBalanceRow,
                       c.m_pOkButton, c.m_pForbidWhiteListCheck, c.m_pTradeModeCombo, c.m_pFutureDirectionCombo,
                       c.m_pPoolTypeGroup},
                      false);
        setAllEnabled(strategyInputs, false);
        // A locked framework closes even the parameter area.
        c.m_pEditorList->setEnabled(ok);
        break;
    default:
        break;
    }
    // The futures grid trades on futures accounts only, in every mode.
    if (c.m_strCurrentStrategy == u("期货网格")
        || CStrategyViews::find(c.m_nStrategyKind, c.m_pStrategyCombo->currentText()).forcesFuturesAccount)
        c.m_pAccountTypeCombo->setEnabled(false);
}

void CStrategySettingModes::unlockForNewTrade(CStrategySettingControls& c)
{
    if (c.m_eMode != eGridStrategyModeNew || c.m_nStrategyKind == eKindLockedFramework)
        return;
    // The two separator lines are not touched by apply, so this is where they are enabled again
    // after a locked framework's view disabled them.
    setAllEnabled({c.m_pAccountCombo, c.m_pCodeWidget, c.m_pPeriodCombo, c.m_pRunOptionRow, c.m_pTopLine,
                   c.m_pBottomLine, c.m_pEditorList, c.m_pLossRow, c.m_pBalanceRow, c.m_pForbidWhiteListCheck,
                   c.m_pTradeModeCombo, c.m_pFutureDirectionCombo, c.m_pPoolTypeGroup},
                  true);
}

void CStrategySettingModes::applyWhiteListCheck(CStrategySettingControls& c, EGridStrategyMode mode)
{
    // Uses the mode passed in, not the one stored in the controls; an unlisted mode leaves the
    // editor's setting as it was.
    switch (mode) {
    case eGridStrategyModeNew:
        c.m_pRevolveWidget->setIsCheckWhiteList(false);
        break;
    case eGridStrategyModeEdit:
    case eGridStrategyModeReadOnly:
        c.m_pRevolveWidget->setIsCheckWhiteList(true);
        break;
    default:
        break;
    }
}
