#pragma once

#include <QString>

#include <boost/shared_ptr.hpp>

class CFromulaExpandData;
class QWidget;
struct CStrategySettingControls;

// The saved parameter set of a catalogue formula as the strategy setting
// dialog's formula-parameter widget shows and edits it. The host's formula
// manager reads the set from its file again before each use, so the widget
// shows what another window may have saved since.
class CFormulaParamSet
{
public:
    // `dialog` is the dialog the controls belong to: the widget takes part
    // only while it is in the dialog's view, and messages open over it.
    CFormulaParamSet(CStrategySettingControls& controls, QWidget* dialog);

    // The formula's saved set, read from its file; null when the manager
    // knows none. The manager owns it.
    static boost::shared_ptr<CFromulaExpandData> read(const QString& formula);

    // Shows the saved set of `formula` in the widget; false when there is no
    // set or it has no parameters.
    static bool show(CStrategySettingControls& controls, const QString& formula);
    // Whether the widget holds edits of the chosen formula's saved set (one
    // with parameters) that are not saved yet.
    bool hasUnsavedEdits() const;
    // "保存参数": writes the widget's cells into the chosen formula's saved set.
    // False when the save failed: the trader has been told why, and both the
    // manager's set and the widget's edits are as they were.
    bool save();

private:
    // The chosen formula while the widget is in the view; empty otherwise.
    QString shownFormula() const;

    CStrategySettingControls& m_controls;
    QWidget* m_pDialog;
};
