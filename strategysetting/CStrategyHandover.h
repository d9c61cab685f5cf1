#pragma once

#include "strategysetting/ERecordRefusal.h"

#include <QString>

#include <functional>

class CCommonDialog;
struct CStrategySettingControls;

// The "确定" flow of the strategy setting dialog, step by step: an account is
// chosen; edited formula parameters are settled ("Ok" saves them, "No" keeps
// them for the record only); the account may trade models; the main code fits
// the strategy and the account (CMainCodeFit); a grid editor's parameters can
// trade by the rules of the order preview (its faults refuse the record, its
// notes about cash, position, day limits and cut queues are shown with the
// question whether to save anyway); then the record of the chosen strategy is
// built and handed to the host as event 3197. A step that stops sends nothing
// and tells the trader why, in a tip at "确定" or in a box. A read-only dialog
// hands nothing over.
class CStrategyHandover
{
public:
    // `dialog` owns the controls, sends the record and carries the messages;
    // `refreshView` switches its view again after edits were saved.
    CStrategyHandover(CStrategySettingControls& controls, CCommonDialog& dialog, std::function<void()> refreshView);

    // Runs the steps; true when the record was handed over.
    bool run();

private:
    bool checkAccountChosen();
    // Asks whether to save edited formula parameters; false when the trader
    // chose to save and the save failed (the edits stay for another try).
    bool settleEditedParameters();
    bool checkModelTrading();
    // False, with a box naming the code and why, when the main code does not
    // fit the strategy or the account. A code the host does not know is left
    // to the record's own refusal.
    bool checkMainCode();
    // False when the grid editor shown holds a fault, or holds notes and the
    // trader chose not to save anyway; true for every other editor.
    bool checkGridParameters();
    // Builds the record of the chosen strategy and delivers it as 3197; says
    // why and returns false when the record cannot be used.
    bool deliverRecord();
    QString refusalText(ERecordRefusal refusal) const;

    CStrategySettingControls& m_controls;
    CCommonDialog& m_dialog;
    std::function<void()> m_refreshView;
};
