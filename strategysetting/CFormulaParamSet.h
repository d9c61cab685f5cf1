// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <boost/shared_ptr.hpp>

class CFromulaExpandData;
class QWidget;
struct CStrategyTradeControls;

// The saved parameter set of a catalogue formula as a strategy form's
// formula-parameter widget shows and edits it, for either form (the strategy
// setting dialog and the strategy panel): it needs the shared controls only,
// the strategy combo, the formula widget and the separator above it. The
// host's formula manager reads the set from its file again before each use,
// so the widget shows what another window may have saved since.
class CFormulaParamSet
{
public:
    // What a successful save leaves in the widget.
    enum class EAfterSave {
        // The saved set is shown again, so its cells are no longer unsaved
        // edits (the dialog, whose "确定" asks about unsaved edits; the
        // default).
        eShowSaved,
        // The cells stay as the trader left them (the strategy panel).
        eKeepCells,
    };

    // `form` is the form the controls belong to: the widget takes part only
    // while it is in the form's view, and messages open over it.
    CFormulaParamSet(CStrategyTradeControls& controls, QWidget* form);

    // The formula's saved set, read from its file; null when the manager
    // knows none. The manager owns it.
    static boost::shared_ptr<CFromulaExpandData> read(const QString& formula);
    // Whether a set is there and has parameters: only such a set is shown.
    static bool hasParams(const boost::shared_ptr<CFromulaExpandData>& params);

    // Shows the saved set of `formula` in the widget; false when there is no
    // set or it has no parameters.
    static bool show(CStrategyTradeControls& controls, const QString& formula);
    // "加载参数" of the strategy panel: while the widget is in the view, shows
    // the chosen formula's saved set again with the separator above it; false
    // (nothing changed) when there is no set with parameters. The dialog's
    // "加载参数" runs its whole view switch instead, which shows the set too.
    bool load();
    // Whether the widget holds edits of the chosen formula's saved set (one
    // with parameters) that are not saved yet.
    bool hasUnsavedEdits() const;
    // "保存参数": writes the widget's cells into the chosen formula's saved set.
    // True also when there is nothing to save (the widget is not in the view,
    // or the manager knows no set). False when the save failed: the trader
    // has been told why, and both the manager's set and the widget's edits
    // are as they were.
    bool save(EAfterSave after = EAfterSave::eShowSaved);

private:
    // The chosen formula while the widget is in the view; empty otherwise.
    QString shownFormula() const;

    CStrategyTradeControls& m_controls;
    QWidget* m_pForm;
};
