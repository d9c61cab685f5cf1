// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class CCommonDialog;
struct CStrategyFormValues;
struct CStrategySettingControls;

// The "确定" flow of the strategy setting dialog, step by step: an account is
// chosen; edited formula parameters are settled ("Ok" saves them, "No" keeps
// them for the record only); then, on the dialog's values, the account may
// trade models and the save service's checks pass (CTradeSaveService: the main
// code fits the strategy and the account, a grid editor's parameters can trade
// by the rules of the order preview, its notes asked about); then the record
// of the chosen strategy is built from the values and handed to the host as
// event 3197. A step that stops sends nothing and tells the trader why, in a tip at
// "确定" or in a box. A read-only dialog hands nothing over.
class CStrategyHandover
{
public:
    // `dialog` owns the controls, sends the record and carries the messages;
    // `refreshView` switches its view again after edits were saved.
    CStrategyHandover(CStrategySettingControls& controls, CCommonDialog& dialog, std::function<void()> refreshView);

    // Runs the steps; true when the record was handed over. An edit in which
    // the trader changed nothing goes back (once its checks pass) as the host
    // gave it, so that the store finds it equal to the stored trade and
    // writes nothing.
    bool run();

    // The trade the controls show, as values of the record kind of the
    // strategy chosen (what "确定" would check and hand over). Only reads.
    static CStrategyFormValues shownValues(const CStrategySettingControls& controls);

private:
    bool checkAccountChosen();
    // Asks whether to save edited formula parameters; false when the trader
    // chose to save and the save failed (the edits stay for another try).
    bool settleEditedParameters();
    bool checkModelTrading(const CStrategyFormValues& values);
    // Builds the record of `values` and delivers it as 3197 (the record of
    // `asOpened` instead, when given and `values` make a record); says why
    // and returns false when the record cannot be used.
    bool deliverRecord(const CStrategyFormValues& values, const CStrategyFormValues* asOpened);

    CStrategySettingControls& m_controls;
    CCommonDialog& m_dialog;
    std::function<void()> m_refreshView;
};
