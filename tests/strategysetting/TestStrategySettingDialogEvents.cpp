// SPDX-License-Identifier: MIT
#include "tests/strategysetting/StrategySettingDialogFixture.h"

using namespace dialogtest;

TEST_F(Dialog, CheckBoxesShowTheRowsTheyGovern)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "日内回转");
    const char* const lossDetails[] = {"m_pLossLabel", "m_pLossLimitEdit", "m_pLossUnitLabel",
                                       "m_pBalanceOnLossCheck"};
    auto* loss = find<CCheckBox>(&dialog, "m_pLossCheck");
    loss->click();
    // The dialog is not shown in this test, so isVisible() would be false for the children
    // whatever the check box did. isHidden() looks at the widget's own flag and works without a
    // shown parent.
    for (const char* name : lossDetails)
        EXPECT_FALSE(find<QWidget>(&dialog, name)->isHidden()) << name;
    // Toggled while the details are on view, so that the last check of this block has something to
    // prove: unticking the loss check must clear this box as well as hide it.
    find<CCheckBox>(&dialog, "m_pBalanceOnLossCheck")->click();
    loss->click();
    for (const char* name : lossDetails)
        EXPECT_TRUE(find<QWidget>(&dialog, name)->isHidden()) << name;
    EXPECT_FALSE(find<CCheckBox>(&dialog, "m_pBalanceOnLossCheck")->isChecked());

    auto* balance = find<CCheckBox>(&dialog, "m_pBalanceCheck");
    balance->click(); // first auto-balance had it on
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pBalanceTimeEdit")->isHidden());
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pBalanceLabel")->isHidden());
    balance->click();
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pBalanceTimeEdit")->isHidden());

    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    // A formula strategy has its own balance check, time and label, apart from the m_pBalance
    // widgets tested above, and here they start out hidden.
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pStrategyBalanceTimeEdit")->isHidden());
    find<CCheckBox>(&dialog, "m_pStrategyBalanceCheck")->click();
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pStrategyBalanceTimeEdit")->isHidden());
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pStrategyBalanceLabel")->isHidden());
    // The switch survives the next view switching.
    choose(&dialog, "m_pStrategyCombo", "网格策略");
    EXPECT_TRUE(shown(&dialog, "m_pStrategyBalanceTimeEdit"));
}

TEST_F(Dialog, TradeModeShowsThePoolTypeForMarginTrading)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pAccountTypeCombo", "信用账号");
    choose(&dialog, "m_pStrategyCombo", "增强网格策略");
    choose(&dialog, "m_pTradeModeCombo", "两融买卖");
    // Account type and strategy stay fixed while the trade mode goes to 两融买卖 and back, so the
    // row's change can come from that combo alone.
    EXPECT_TRUE(shown(&dialog, "m_pPoolTypeRow"));
    choose(&dialog, "m_pTradeModeCombo", "担保品买卖");
    EXPECT_FALSE(shown(&dialog, "m_pPoolTypeRow"));
}

TEST_F(Dialog, ChosenCodeReachesTheGridEditors)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "网格策略");
    auto* gridBase = dialog.findChild<CGridTradeParamWidget*>()->findChild<CMultiParamsTable*>("m_pBaseTable");
    QLineEdit* line = find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->lineEdit();
    line->setText("SH510300");
    // QLineEdit::setText() emits neither textEdited nor returnPressed, so the Return key is what
    // commits the code, as it would for a trader.
    QTest::keyClick(line, Qt::Key_Return);
    // The code has to travel from the code widget through the dialog into the delegate of the base
    // table's column 9; a tick of 0.001 there shows that it arrived.
    EXPECT_DOUBLE_EQ(gridBase->cellDelegate(9)->tick(), 0.001) << "the grid editor took the code's tick";
}

// The editors' own drop-downs use ids of the dialog's combos; their events end
// at the editor and never reload the dialog's accounts.
TEST_F(Dialog, EditorDropDownsDoNotReachTheDialog)
{
    CStrategySettingDialog dialog;
    // The account picked below is not the list's first entry, so a combo falling back to its start
    // would show in the final checks.
    choose(&dialog, "m_pAccountTypeCombo", "股票账号");
    choose(&dialog, "m_pAccountCombo", "10010002");
    choose(&dialog, "m_pStrategyCombo", "比例网格");
    QWidget* ratio = dialog.findChild<QWidget*>("ratio_grid_trade_param_widget");
    for (int id : {1, 4, 19, 20}) {
        auto* dropDown = new CComboBox(id, ratio);
        dropDown->addItem("a", 1);
        dropDown->addItem("b", 0);
        // The first addItem() on an empty combo already makes index 0 current, so going to index 1
        // produces one more change after the list is filled.
        dropDown->setCurrentIndex(1);
    }
    EXPECT_EQ(combo(&dialog, "m_pAccountCombo")->currentText(), "10010002");
    EXPECT_EQ(combo(&dialog, "m_pAccountTypeCombo")->currentText(), u("股票账号"));
    EXPECT_FALSE(shown(&dialog, "m_pPoolTypeRow"));
}

TEST_F(Dialog, CancelHidesAndLoadParamsRereadsTheSavedSet)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    auto* params = find<CFormulaParamVisualizeWidget>(&dialog, "m_pFormulaParamWidget");
    auto* model = qobject_cast<QStandardItemModel*>(params->table()->model());
    // The edit goes straight into the table's model under eNumberRole. Row 0 is the formula's
    // first parameter, the one params().at(0) returns.
    model->setData(model->index(0, CFormulaParamVisualizeWidget::eColValue), 9.0,
                   CFormulaParamVisualizeWidget::eNumberRole);
    ASSERT_TRUE(params->isCellValueChange());

    find<CPushButton>(&dialog, "load_param_button")->click();
    EXPECT_FALSE(params->isCellValueChange());
    // 5 is the saved value. Loading drops the 9 from the table and resets the changed flag with
    // it.
    EXPECT_DOUBLE_EQ(params->params().at(0).m_dValue, 5);

    // Shown first, because a dialog that never was visible would pass the check after the cancel
    // click without the button doing anything.
    dialog.show();
    find<CPushButton>(&dialog, "cancel_button")->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(Dialog, HelpButtonOpensTheHelpOfTheChosenGrid)
{
    for (const char* strategy : {"增强网格策略", "增强网格策略V2"}) {
        CStrategySettingDialog dialog;
        choose(&dialog, "m_pStrategyCombo", strategy);
        QString opened;
        // Queued before the click because click() does not return while the modal help runs its
        // own event loop. The timer fires inside that loop, notes the class and parent, and closes
        // the help so the test can go on. If no modal window is up, opened stays empty and the
        // comparison below fails.
        QTimer::singleShot(0, [&] {
            if (QWidget* help = QApplication::activeModalWidget()) {
                opened = help->metaObject()->className();
                EXPECT_EQ(help->parentWidget(), &dialog);
                help->close();
            }
        });
        find<CPushButton>(&dialog, "m_pHelpButton")->click();
        // One side is wrapped in std::string because comparing two const char* would compare
        // addresses, not text.
        EXPECT_EQ(opened, std::string(strategy) == "增强网格策略V2" ? "CEnhanceGridV2HelpDialog"
                                                                 : "CEnhanceGridHelpDialog");
    }
}

TEST_F(Dialog, ChoosingAFormulaTakesItsDefaultPeriod)
{
    CStrategySettingDialog dialog;
    CComboBox* period = combo(&dialog, "m_pPeriodCombo");
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    EXPECT_EQ(period->currentData().toInt(), 300);
    choose(&dialog, "m_pStrategyCombo", "MACD策略");
    EXPECT_EQ(period->currentData().toInt(), 86400);
    // Index 0 carries 60, which differs from the 86400 just taken from MACD策略, so a period touched
    // by the next choice would be noticed.
    period->setCurrentIndex(0);
    choose(&dialog, "m_pStrategyCombo", "比例网格"); // no formula record: the period stays
    EXPECT_EQ(period->currentData().toInt(), 60);
}

// ---------------------------------------------------------------------------
// Catalogue changes

TEST_F(Dialog, CatalogueChangeKeepsTheChoiceWithoutSwitchingOnTheWay)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "网格策略");
    auto* balance = find<CCheckBox>(&dialog, "m_pBalanceCheck");
    ASSERT_TRUE(balance->isChecked()) << "set when the first framework was chosen at construction";
    // Unticked as a marker: choosing a framework ticks this box, so it would be ticked again if
    // the refill counted its first entry as chosen.
    balance->setChecked(false);

    // The checks follow without a pass of the event loop, so the dialog has to refill its list
    // before this call returns.
    CFormulaOperateManager::instance()->notifyFormulaChanged(1, u("系统策略"), u("网格策略"), 0);

    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->currentText(), u("网格策略"));
    EXPECT_TRUE(shown(&dialog, "grid_trade_param_widget"));
    EXPECT_FALSE(balance->isChecked()) << "the refill's pass over the first framework was not taken as a choice";
}

TEST_F(Dialog, CatalogueChangeWithoutTheChosenStrategyFollowsTheNewEntry)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    // The formula is gone from the catalogue; the list now starts with a grid.
    testhost::loadProfile(R"({ "userConfig": { "rights": { "hasSystemStrategyAuth": true,
                                                           "hasShowSystemStrategyAuth": true } },
                               "catalogs": { "系统策略": [ { "name": "网格策略", "scriptType": 1 } ] } })");
    // Sent after the profile is replaced, so that the refill reads the catalogue without 双均线策略.
    CFormulaOperateManager::instance()->notifyFormulaChanged(0, QString(), QString(), 0);

    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->currentText(), u("网格策略"));
    EXPECT_TRUE(shown(&dialog, "grid_trade_param_widget"));
    // The view must follow the combo; otherwise the list would name a grid while the old formula's
    // parameters stayed on show.
    EXPECT_FALSE(shown(&dialog, "m_pFormulaParamWidget"));
}

// ---------------------------------------------------------------------------
// Painting and the hint

TEST_F(Dialog, PaintsTheClientAreaInsideTheFrame)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "日内回转");
    dialog.show();
    const QImage image = dialog.grab().toImage();
    CUiResource* theme = CUiResource::instance();
    const QColor background = theme->getColor("tc_clr_grid_strategy_background");
    const QColor panel = theme->getColor("clr_global_panel_bg");
    const int bottom = dialog.height() - 2; // last row of the fill: height - frame - 1
    EXPECT_EQ(image.pixelColor(2, bottom), background);
    EXPECT_EQ(image.pixelColor(1, bottom), panel) << "one pixel is left between frame and fill";
    // At the right, beside the bottom bar (above the size grip in the corner).
    EXPECT_EQ(image.pixelColor(dialog.width() - 3, dialog.height() - 30), background);
    EXPECT_EQ(image.pixelColor(dialog.width() - 2, dialog.height() - 30), panel);
    EXPECT_EQ(image.pixelColor(dialog.width() / 2, 31), background) << "the fill starts below the title bar";
}

TEST_F(Dialog, HostControlsTheHintAndTheOkButton)
{
    CStrategySettingDialog dialog;
    auto* hint = find<QWidget>(&dialog, "m_pHintLabel");
    EXPECT_TRUE(hint->isHidden());
    dialog.setTxtHintState(true);
    EXPECT_FALSE(hint->isHidden());
    dialog.setTxtHintState(false);
    EXPECT_TRUE(hint->isHidden());

    // The host's setting lasts only until the next strategy choice. A host that wants the button
    // off must set it again after the view has switched.
    dialog.setBtnOKState(false);
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pOkButton")->isEnabled());
    choose(&dialog, "m_pStrategyCombo", "网格策略");
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pOkButton")->isEnabled()) << "every view switching enables it";
}

// A catalogue change that keeps the chosen strategy is no new choice: the
// period the trader set and the parameters edited but not saved stay.
TEST_F(Dialog, CatalogueChangeKeepsThePeriodAndUnsavedParameterEdits)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    CComboBox* period = combo(&dialog, "m_pPeriodCombo");
    // 3600 is looked up by item data, not by position, and differs from the formula's default of
    // 300, so a default applied again during the refill would show.
    period->setCurrentIndex(period->findData(3600));
    auto* params = find<CFormulaParamVisualizeWidget>(&dialog, "m_pFormulaParamWidget");
    auto* model = qobject_cast<QStandardItemModel*>(params->table()->model());
    model->setData(model->index(0, CFormulaParamVisualizeWidget::eColValue), 9.0,
                   CFormulaParamVisualizeWidget::eNumberRole);

    // The notification names MACD策略, another formula than the chosen one, yet it still makes the
    // dialog refill its list.
    CFormulaOperateManager::instance()->notifyFormulaChanged(1, u("系统策略"), u("MACD策略"), 0);

    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->currentText(), u("双均线策略"));
    EXPECT_EQ(period->currentData().toInt(), 3600);
    EXPECT_TRUE(params->isCellValueChange());
    EXPECT_DOUBLE_EQ(params->params().at(0).m_dValue, 9);
}
