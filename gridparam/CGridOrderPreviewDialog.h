// SPDX-License-Identifier: MIT
#pragma once

#include "gridparam/CGridOrderPreview.h"
#include "hostapi/kit/CCommonDialog.h"
#include "strategytrade/StrategyTradeExport.h"

#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class CFromulaExpandData;
class CGridParamEditorBase;
class CSimpleTextWidget;
class CStandardTable;

// "委托预览": a read-only window that shows the orders a grid editor's
// parameters will place (CGridOrderPreview), beside what the host knows of the
// instrument and the account. It follows the editor live: every cell set
// announces itself (CGridParamEditorBase::sigParamChanged) and the preview
// recomputes once at the next turn of the event loop. It reads the editor
// with getParam into a set of its own and changes nothing in the editor or in
// any record.
//
// The owner gives a source, asked anew on every refresh, that names the editor
// shown and the strategy, main code and account around it; the owner shows the
// dialog modeless (show()), so that the trader edits while it is open.
class STRATEGYTRADE_EXPORT CGridOrderPreviewDialog : public CCommonDialog
{
    Q_OBJECT

public:
    // What the preview is about, as its owner sees it now.
    struct Source {
        CGridParamEditorBase* editor = nullptr; // null: no grid editor shown
        QString strategyName;
        QString code;       // the main code, in any form the stock manager accepts
        QString accountKey; // empty: no account chosen
    };

    explicit CGridOrderPreviewDialog(QWidget* parent = nullptr);
    ~CGridOrderPreviewDialog() override;

    // Sets the source and refreshes now.
    void setSource(std::function<Source()> source);
    // Recomputes whenever `editor` announces a change (the editor is not owned;
    // the connection goes with it).
    void follow(CGridParamEditorBase* editor);

    // Recomputes at the next turn of the event loop; calls before that turn
    // make one refresh.
    void scheduleRefresh();
    // Recomputes now from the source.
    void refresh();

    // The figures shown (empty ladders when there is nothing to preview).
    const CGridOrderPreview::Result& result() const { return m_result; }

    // The preview of what `source` shows, computed as the dialog does; false
    // (and `result` left alone) when it shows no grid editor of a grid
    // strategy. The editor writes into a set of the preview's own.
    static bool computePreview(const Source& source, CGridOrderPreview::Result* result);
    // The same computation over a parameter set the caller holds (the check
    // at "确定" runs it on the form's values): false when `strategyName` is no
    // grid strategy. `direction` is the futures grid's side (0 long, 1 short).
    static bool computePreview(const QString& strategyName, const CFromulaExpandData& set, int direction,
                               const QString& code, const QString& accountKey, CGridOrderPreview::Result* result);

    // The host's facts for the preview of `code` on the account `accountKey`,
    // with the trading unit of the grid `kind`'s orders (CTradingUnits).
    static CGridOrderPreview::Market marketOf(const QString& code, const QString& accountKey,
                                              CGridOrderPreview::EGridKind kind = CGridOrderPreview::eKindGrid);

protected:
    void createUi();

private:
    void showNothing(const QString& reason);
    void showResult(const Source& source, CGridOrderPreview::EGridKind kind, const CGridOrderPreview::Market& market);
    void fillTable(CStandardTable* table, const CGridOrderPreview::Ladder& ladder, double tick);

    std::function<Source()> m_source;
    CGridOrderPreview::Result m_result;
    bool m_bRefreshPending = false;

    CSimpleTextWidget* m_pInfoText = nullptr;
    std::array<CSimpleTextWidget*, 2> m_arrCaptions{};
    std::array<CStandardTable*, 2> m_arrTables{};
    CSimpleTextWidget* m_pTotalsText = nullptr;
    CSimpleTextWidget* m_pWarningText = nullptr;
};
