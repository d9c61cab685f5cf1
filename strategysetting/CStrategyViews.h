// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Strategy kinds: the item data of a strategy-combo entry. A catalogue
// formula's script type (1 for the scripted strategies, among them every grid
// strategy), a trade framework, or one the user may see but not store.
enum EStrategyKind {
    eKindNone = -1, // before any match
    eKindScripted = 1,
    eKindFramework = 2,
    eKindLockedFramework = -2,
};

// The parameter editors of the strategy setting dialog; exactly one is shown.
// The strategy panel has the formula, grid and revolve editors.
enum class EStrategyEditor { Formula, Grid, RatioGrid, EnhanceGrid, FutureGrid, Revolve };

// The tables of views: the strategy setting dialog's, with an editor for each
// grid strategy, and the strategy panel's four (framework; the grid editor for
// "网格策略" alone; a formula with parameters, and one without at 240 high).
enum class EStrategyViewSet { SettingDialog, ParamPanel };

// The rows a strategy view shows besides its editor, the top separator and
// the remark row (which follows the kind alone).
enum EStrategyViewRow : unsigned {
    eRowRunOptions = 1u << 0,        // framework run switches
    eRowPeriod = 1u << 1,            // "运行周期" and its combo
    eRowCreditTypeOnCredit = 1u << 2, // "交易类型" on a credit account
    eRowFrameworkBalance = 1u << 3,  // framework auto-balance, time when on
    eRowLoss = 1u << 4,              // loss stop, its details when on
    eRowDelay = 1u << 5,             // strategy auto-run and login delay
    eRowStrategyBalance = 1u << 6,   // strategy auto-balance, time when on
    eRowCancelOnStop = 1u << 7,
    eRowHelp = 1u << 8,              // "使用说明"
    eRowTradeModeOnCredit = 1u << 9, // "交易方式" and its combo on a credit account
    eRowTradeModeLabel = 1u << 10,   // "交易方式" alone
    eRowDirection = 1u << 11,        // futures direction
    eRowParamButtons = 1u << 12,     // "加载参数" / "保存参数"
};

// One view of a strategy form: which editor and rows a strategy shows and the
// height the form takes for it. A form shows those of the rows it has; the
// strategy panel's views use the framework's rows and the parameter buttons.
struct CStrategyView {
    EStrategyEditor editor;
    unsigned rows;                // EStrategyViewRow bits
    int height;
    int heightWithoutParams;      // formula views: the height when the set has no parameters
    int codeTradeType;            // instrument kinds the code widget offers
    int codeWidth;                // the code widget's width
    bool forcesFuturesAccount;    // the account type is "期货账号" and locked
    bool runsOnTicks;             // the record's period is 0 whatever the combo shows
    bool adjustsFormulaType;      // a grid editor serving several strategies takes the record's one
};

// The tables of views, looked up by strategy kind and name: frameworks (2, -2)
// by kind; scripted strategies (1) by the grid strategy names of the table;
// every other strategy shows the formula-parameter widget.
class CStrategyViews
{
public:
    // Every instrument kind the code widget offers; a view may narrow it.
    static constexpr int kAllTradeTypes = 0xF3FFFF;

    static const CStrategyView& find(int kind, const QString& name,
                                     EStrategyViewSet set = EStrategyViewSet::SettingDialog);
    // The view a scripted strategy of that name shows (also when the name is
    // not listed): what a stored strategy record's parameter set belongs to.
    static const CStrategyView& forStrategyName(const QString& name,
                                                EStrategyViewSet set = EStrategyViewSet::SettingDialog);
};
