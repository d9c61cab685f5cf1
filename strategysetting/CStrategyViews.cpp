// SPDX-License-Identifier: MIT
#include "strategysetting/CStrategyViews.h"

#include <cstddef>

namespace {

const int kAllTradeTypes = CStrategyViews::kAllTradeTypes;
const int kOptionTradeType = 32;     // exchange-traded options
const int kCodeWidth = 170;
// Option codes and names are long; the option view widens the code widget.
const int kOptionCodeWidth = 280;

const unsigned kGridRows = eRowDelay | eRowStrategyBalance;
const unsigned kEnhancedRows = eRowDelay | eRowCancelOnStop | eRowHelp | eRowTradeModeOnCredit;

// The views are initialised by position, in the order CStrategyView declares its fields. Swapping
// two of the trailing bools there or here would still compile and give a strategy the wrong
// behaviour.
const CStrategyView kFramework
    = {EStrategyEditor::Revolve,
       eRowRunOptions | eRowPeriod | eRowCreditTypeOnCredit | eRowFrameworkBalance | eRowLoss,
       600,
       600,
       kAllTradeTypes,
       kCodeWidth,
       false,
       false,
       false};
const CStrategyView kGrid = {EStrategyEditor::Grid, kGridRows, 600, 600, kAllTradeTypes, kCodeWidth, false, false,
                             true};
const CStrategyView kOptionGrid = {EStrategyEditor::Grid, kGridRows, 600, 600, kOptionTradeType, kOptionCodeWidth,
                                   false, false, true};
// The ratio grid has a single formula type.
const CStrategyView kRatioGrid = {EStrategyEditor::RatioGrid, kGridRows, 700, 700, kAllTradeTypes, kCodeWidth,
                                  false, false, false};
// The one view with runsOnTicks set. Its rows leave out eRowPeriod, so no period is offered that
// the record would not take.
const CStrategyView kEnhanceGrid = {EStrategyEditor::EnhanceGrid, kEnhancedRows, 700, 700, kAllTradeTypes,
                                    kCodeWidth, false, true, true};
const CStrategyView kFutureGrid = {EStrategyEditor::FutureGrid,
                                   eRowDelay | eRowCancelOnStop | eRowTradeModeLabel | eRowDirection,
                                   600, 600, kAllTradeTypes, kCodeWidth, true, false, true};
const CStrategyView kScriptedFormula = {EStrategyEditor::Formula,
                                        eRowDelay | eRowStrategyBalance | eRowPeriod | eRowParamButtons,
                                        600, 310, kAllTradeTypes, kCodeWidth, false, false, false};
const CStrategyView kOtherFormula = {EStrategyEditor::Formula, eRowDelay | eRowPeriod | eRowParamButtons,
                                     600, 310, kAllTradeTypes, kCodeWidth, false, false, false};

// The strategy panel's own views besides the framework's: its grid editor
// serves "网格策略" alone, so it keeps that formula type; a formula without
// parameters shows no editor and leaves the panel 240 high.
const CStrategyView kPanelGrid = {EStrategyEditor::Grid, 0, 600, 600, kAllTradeTypes, kCodeWidth, false, false,
                                  false};
const CStrategyView kPanelFormula = {EStrategyEditor::Formula, eRowParamButtons, 600, 240, kAllTradeTypes,
                                     kCodeWidth, false, false, false};

struct NamedView {
    const char* name;
    const CStrategyView* view;
};

// The built-in grid strategies by their catalogue names.
const NamedView kGridViews[] = {
    {"网格策略", &kGrid},          {"期权网格", &kOptionGrid},          {"比例网格", &kRatioGrid},
    {"增强网格策略", &kEnhanceGrid}, {"增强网格策略V2", &kEnhanceGrid}, {"期货网格", &kFutureGrid},
};
const NamedView kPanelGridViews[] = {
    {"网格策略", &kPanelGrid},
};

// N is deduced from the array, so the tables may differ in length. The whole name must match,
// which is why 增强网格策略 and its V2 each have an entry. other comes back by reference and must
// outlive the call: a temporary would dangle.
template <std::size_t N>
const CStrategyView& named(const NamedView (&views)[N], const QString& name, const CStrategyView& other)
{
    for (const NamedView& view : views) {
        if (name == QString::fromUtf8(view.name))
            return *view.view;
    }
    return other;
}

} // namespace

// The same name can give different views: 期权网格 finds kOptionGrid for the dialog, but kPanelFormula
// for the panel, whose table does not list it.
const CStrategyView& CStrategyViews::forStrategyName(const QString& name, EStrategyViewSet set)
{
    if (set == EStrategyViewSet::ParamPanel)
        return named(kPanelGridViews, name, kPanelFormula);
    return named(kGridViews, name, kScriptedFormula);
}

const CStrategyView& CStrategyViews::find(int kind, const QString& name, EStrategyViewSet set)
{
    if (kind == eKindFramework || kind == eKindLockedFramework)
        return kFramework;
    if (kind == eKindScripted)
        return forStrategyName(name, set);
    // Kinds not handled above, eKindNone among them, end here whatever their name, so a view is
    // returned for any int.
    return set == EStrategyViewSet::ParamPanel ? kPanelFormula : kOtherFormula;
}
