#include "StrategySettingDialogFixture.h"

using namespace dialogtest;

TEST_F(Dialog, OkWithoutAccountOnlyShowsTheTip)
{
    Answers answers(QMessageBox::Ok);
    HostRecords host;
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    dialog.show();
    find<CPushButton>(&dialog, "m_pOkButton")->click();
    EXPECT_EQ(CMessageTip::lastText(), u("请选择账号"));
    EXPECT_TRUE(answers.asked.isEmpty());
    EXPECT_TRUE(host.ids.empty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(Dialog, OkDeliversTheRecordForTheModeAndCloses)
{
    struct Case {
        const char* strategy;
        EGridStrategyMode mode;
        int value;
    };
    for (const Case& c : {Case{"网格策略", eGridStrategyModeNew, 1}, Case{"日内回转", eGridStrategyModeEdit, 0}}) {
        SCOPED_TRACE(c.strategy);
        Answers answers(QMessageBox::Ok);
        HostRecords host;
        CStrategySettingDialog dialog;
        dialog.setMode(c.mode);
        dialog.setParam(framework()); // the account key the host gets back with a framework
        choose(&dialog, "m_pStrategyCombo", c.strategy);
        choose(&dialog, "m_pAccountCombo", "10010001");
        find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode("SH600000");
        dialog.show();
        find<CPushButton>(&dialog, "m_pOkButton")->click();

        ASSERT_EQ(host.ids.size(), 1u);
        EXPECT_EQ(host.ids[0], c.mode);
        EXPECT_EQ(host.values[0], c.value);
        if (c.value == 1) {
            EXPECT_EQ(host.texts[0], QString());
            ASSERT_EQ(host.strategies.size(), 1u);
            EXPECT_EQ(host.strategies[0]->m_strName, u("网格策略"));
            EXPECT_EQ(host.strategies[0]->m_strAccountDisplayId, "10010001");
        } else {
            EXPECT_EQ(host.texts[0], "2_10010001");
            ASSERT_EQ(host.frameworks.size(), 1u);
            EXPECT_EQ(host.frameworks[0]->m_strAccountKey, "2_10010001");
        }
        EXPECT_TRUE(answers.asked.isEmpty());
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(Dialog, OkRefusesAnAccountWithoutModelTrading)
{
    Answers answers(QMessageBox::Ok);
    HostRecords host;
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "网格策略");
    choose(&dialog, "m_pAccountTypeCombo", "股票账号");
    choose(&dialog, "m_pAccountCombo", "10010002");
    dialog.show();
    find<CPushButton>(&dialog, "m_pOkButton")->click();
    EXPECT_EQ(answers.asked, QStringList({u("账号10010002没有模型交易功能的权限，不能下单！")}));
    EXPECT_TRUE(host.ids.empty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(Dialog, OkWithARecordThatCannotBeUsedClosesWithoutDelivering)
{
    struct Case {
        const char* why;
        const char* strategy;
        const char* code;
    };
    const std::vector<Case> cases = {
        {"unknown code", "网格策略", "SZ399999"},
        // The host may enable "确定" again; the locked framework is still not stored,
        // neither as a framework nor as a strategy record.
        {"framework the user may not store", "篮子交易", "SH600000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Answers answers(QMessageBox::Ok);
        HostRecords host;
        CStrategySettingDialog dialog;
        choose(&dialog, "m_pAccountTypeCombo", "股票账号");
        choose(&dialog, "m_pAccountCombo", "10010001");
        choose(&dialog, "m_pStrategyCombo", c.strategy);
        find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode(c.code);
        dialog.setBtnOKState(true);
        dialog.show();
        find<CPushButton>(&dialog, "m_pOkButton")->click();
        EXPECT_TRUE(host.ids.empty());
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(Dialog, OkAsksOnceAboutEditedParameters)
{
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Ok}) {
        SCOPED_TRACE(answer == QMessageBox::Ok ? "save" : "keep the file");
        testhost::tempAppDir();
        Answers answers(answer);
        HostRecords host;
        CStrategySettingDialog dialog;
        choose(&dialog, "m_pStrategyCombo", "双均线策略");
        choose(&dialog, "m_pAccountTypeCombo", "股票账号");
        choose(&dialog, "m_pAccountCombo", "10010001");
        find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode("SH600000");
        auto* params = find<CFormulaParamVisualizeWidget>(&dialog, "m_pFormulaParamWidget");
        auto* model = qobject_cast<QStandardItemModel*>(params->table()->model());
        model->setData(model->index(0, CFormulaParamVisualizeWidget::eColValue), 9.0,
                       CFormulaParamVisualizeWidget::eNumberRole);
        dialog.show();
        find<CPushButton>(&dialog, "m_pOkButton")->click();

        EXPECT_EQ(answers.asked, QStringList({u("参数被修改,是否保存?")}));
        boost::shared_ptr<CFromulaExpandData> file = CFromulaExpandData::loadFile(u("双均线策略"));
        const double expected = answer == QMessageBox::Ok ? 9 : 5;
        if (answer == QMessageBox::Ok) {
            ASSERT_NE(file, nullptr);
            EXPECT_DOUBLE_EQ(file->m_vecParams.at(0).m_dValue, 9);
        } else {
            EXPECT_EQ(file, nullptr) << "nothing saved";
        }
        ASSERT_EQ(host.strategies.size(), 1u);
        EXPECT_DOUBLE_EQ(host.strategies[0]->m_pParams->m_vecParams.at(0).m_dValue, expected)
            << "the record carries what the widget shows after reloading";
    }
}

TEST_F(Dialog, SaveParamsWritesTheFormulasSet)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    auto* params = find<CFormulaParamVisualizeWidget>(&dialog, "m_pFormulaParamWidget");
    auto* model = qobject_cast<QStandardItemModel*>(params->table()->model());
    model->setData(model->index(1, CFormulaParamVisualizeWidget::eColValue), 30.0,
                   CFormulaParamVisualizeWidget::eNumberRole);
    find<CPushButton>(&dialog, "save_param_button")->click();

    boost::shared_ptr<CFromulaExpandData> file = CFromulaExpandData::loadFile(u("双均线策略"));
    ASSERT_NE(file, nullptr);
    EXPECT_DOUBLE_EQ(file->m_vecParams.at(1).m_dValue, 30);
    EXPECT_FALSE(params->isCellValueChange()) << "saved edits are no longer unsaved";

    choose(&dialog, "m_pStrategyCombo", "网格策略"); // no formula widget, nothing saved
    find<CPushButton>(&dialog, "save_param_button")->click();
    EXPECT_EQ(CFromulaExpandData::loadFile(u("网格策略")), nullptr);
}
