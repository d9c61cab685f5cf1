#include "strategysetting/CStrategyViews.h"

namespace {

const int kAllTradeTypes = CStrategyViews::kAllTradeTypes;
const int kOptionTradeType = 32;     // exchange-traded options
const int kCodeWidth = 170;
// Option codes and names are long; the option view widens the code widget.
const int kOptionCodeWidth = 280;

const unsigned kGridRows = eRowDelay | eRowStrategyBalance;
const unsigned kEnhancedRows = eRowDelay | eRowCancelOnStop | eRowHelp | eRowTradeModeOnCredit;

const CStrategyView kFramework
    = {EStrategyEditor::Revolve,
       eRowRunOptions | eRowPeriod | eRowCreditTypeOnCredit | eRowFrameworkBalance | eRowLoss,
       600,
       600,
       kAllTradeTypes,
       kCodeWidth,
       false,
       false};
const CStrategyView kGrid = {EStrategyEditor::Grid, kGridRows, 600, 600, kAllTradeTypes, kCodeWidth, false, false};
const CStrategyView kOptionGrid = {EStrategyEditor::Grid, kGridRows, 600, 600, kOptionTradeType, kOptionCodeWidth,
                                   false, false};
const CStrategyView kRatioGrid = {EStrategyEditor::RatioGrid, kGridRows, 700, 700, kAllTradeTypes, kCodeWidth,
                                  false, false};
const CStrategyView kEnhanceGrid = {EStrategyEditor::EnhanceGrid, kEnhancedRows, 700, 700, kAllTradeTypes,
                                    kCodeWidth, false, true};
const CStrategyView kFutureGrid = {EStrategyEditor::FutureGrid,
                                   eRowDelay | eRowCancelOnStop | eRowTradeModeLabel | eRowDirection,
                                   600, 600, kAllTradeTypes, kCodeWidth, true, false};
const CStrategyView kScriptedFormula = {EStrategyEditor::Formula,
                                        eRowDelay | eRowStrategyBalance | eRowPeriod | eRowParamButtons,
                                        600, 310, kAllTradeTypes, kCodeWidth, false, false};
const CStrategyView kOtherFormula = {EStrategyEditor::Formula, eRowDelay | eRowPeriod | eRowParamButtons,
                                     600, 310, kAllTradeTypes, kCodeWidth, false, false};

struct NamedView {
    const char* name;
    const CStrategyView* view;
};

// The built-in grid strategies by their catalogue names.
const NamedView kGridViews[] = {
    {"网格策略", &kGrid},          {"期权网格", &kOptionGrid},          {"比例网格", &kRatioGrid},
    {"增强网格策略", &kEnhanceGrid}, {"增强网格策略V2", &kEnhanceGrid}, {"期货网格", &kFutureGrid},
};

} // namespace

const CStrategyView& CStrategyViews::forStrategyName(const QString& name)
{
    for (const NamedView& named : kGridViews) {
        if (name == QString::fromUtf8(named.name))
            return *named.view;
    }
    return kScriptedFormula;
}

const CStrategyView& CStrategyViews::find(int kind, const QString& name)
{
    if (kind == eKindFramework || kind == eKindLockedFramework)
        return kFramework;
    if (kind == eKindScripted)
        return forStrategyName(name);
    return kOtherFormula;
}
