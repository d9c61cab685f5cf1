// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CCommonDialog.h"
#include "strategytrade/StrategyTradeExport.h"

#include <QString>

// The help of one section of the ratio grid editor, chosen by the id of the
// help button beside its caption: 100 base, 101 buy, 102 sell. The editor
// constructs it, runs setHelpText() and createUi(), then exec().
class STRATEGYTRADE_EXPORT CRatioGridHelpDialog : public CCommonDialog
{
    Q_OBJECT

public:
    // `helpId` selects the text; the dialog is empty until the two steps run.
    CRatioGridHelpDialog(QWidget* parent, int helpId);
    ~CRatioGridHelpDialog() override;

    // Fills the text of the section; an id other than 100, 101 or 102 leaves
    // it empty.
    void setHelpText();
    // Builds the text and the OK button and gives the dialog its title and
    // size: 700 x 700 for the base section, 600 x 400 otherwise.
    void createUi();

    QString helpText() const { return m_strHelpText; }
    int helpId() const { return m_nHelpId; }

private:
    QString m_strHelpText;
    int m_nHelpId;
};
