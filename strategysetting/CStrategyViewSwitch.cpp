// SPDX-License-Identifier: MIT
#include "strategysetting/CStrategyViewSwitch.h"

#include "gridparam/CGridParamEditorBase.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CSmallNormalButton.h"
#include "hostapi/support/Utf8Text.h"
#include "strategysetting/CFormulaParamSet.h"
#include "strategysetting/CSpliterLineWidget.h"
#include "strategysetting/CStrategySettingControls.h"
#include "strategysetting/CStrategySettingModes.h"
#include "strategysetting/SettingRows.h"

using hostkit::u;

using settingrows::setAllEnabled;

int CStrategyViewSwitch::show(CStrategySettingControls& c)
{
    c.m_pCodeWidget->setTradeType(CStrategyViews::kAllTradeTypes);
    const QString name = c.m_pStrategyCombo->currentText();
    if (name.isEmpty())
        return 0;

    c.m_pOkButton->setEnabled(true);
    c.hideViewRows();
    c.m_pAccountTypeCombo->setEnabled(true);
    c.m_pCreditTradeTypeCombo->setEnabled(true);
    CStrategySettingModes::unlockForNewTrade(c);
    c.m_pRemarkRow->setVisible(c.m_nStrategyKind == eKindScripted);

    const CStrategyView& view = CStrategyViews::find(c.m_nStrategyKind, name);
    c.showViewRows(view);
    c.m_pCodeWidget->setTradeType(view.codeTradeType);
    c.m_pCodeWidget->setFixedWidth(view.codeWidth);
    int height = view.height;

    if (CGridParamEditorBase* grid = c.gridEditor(view.editor)) {
        // A new trade's code reaches the editor here, not only with a code notice.
        grid->adjustFormulaType(name);
        grid->setPriceType(c.m_pCodeWidget->getStockCode());
    } else if (view.editor == EStrategyEditor::Revolve) {
        setAllEnabled({c.m_pAccountCombo, c.m_pCodeWidget, c.m_pPeriodCombo, c.m_pRunOptionRow, c.m_pTopLine,
                       c.m_pBottomLine, c.m_pEditorList, c.m_pLossRow, c.m_pBalanceRow, c.m_pOkButton},
                      c.m_nStrategyKind == eKindFramework);
    } else if (!CFormulaParamSet::show(c, name)) {
        height = view.heightWithoutParams;
    }
    if (view.forcesFuturesAccount) {
        // Choosing the entry reloads the accounts (event 4) for futures accounts.
        const int futures
            = c.m_pAccountTypeCombo->findText(u("期货账号"), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (futures >= 0)
            c.m_pAccountTypeCombo->setCurrentIndex(futures);
        c.m_pAccountTypeCombo->setEnabled(false);
    }
    return height;
}
