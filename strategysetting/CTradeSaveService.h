// SPDX-License-Identifier: MIT
#pragma once

#include "strategysetting/CStrategyFormValues.h"
#include "strategysetting/ERecordRefusal.h"
#include "strategytrade/EGridStrategyMode.h"
#include "strategytrade/StrategyTradeExport.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <boost/shared_ptr.hpp>

#include <string>

class CTradeStrategyData;
class QWidget;
class TradeInterfaceData;

// Stores every strategy trade the module or the shell saves, and decides
// before that whether it may be saved. The strategy setting dialog's "确定"
// runs the checks and hands the record over; the strategy panel's save and
// the manager window's new, edit, copy and restore store through here.
//
// The checks work on a form's values: the main code fits the strategy and the
// account (CMainCodeFit), and a grid's parameters pass the order preview's
// rules (the one CGridOrderPreview computation the preview window shows).
// Storing owns the trade's identity: a formula trade is matched by its id, a
// framework trade by its name and account key; an edit keeps the stored
// framework entry's id and UUID (a fresh UUID when it had none), a new
// framework trade gets a fresh one; the framework store is told whether the
// user may use local file signals. An edit whose values equal the stored
// trade's writes nothing and keeps its change time.
class STRATEGYTRADE_EXPORT CTradeSaveService
{
public:
    // Why the main code of `values` cannot trade in their strategy on their
    // account; empty when it can, or when the host does not know the code
    // (the record refuses that itself).
    static QString mainCodeRefusal(const CStrategyFormValues& values);

    // The order preview's verdict on a grid's parameters, in the preview's
    // words: faults refuse the trade, notes are asked about. Both empty for
    // values without a grid editor, a grid strategy or a known instrument.
    struct GridVerdict {
        QStringList faults;
        QStringList notes;
    };
    static GridVerdict gridVerdict(const CStrategyFormValues& values);

    // Both checks as "确定" runs them, with their boxes over `parent`: a box
    // naming the code and why; a box "网格参数有误,不能保存:" listing the
    // faults; for notes only, the question "委托预览提示: … 是否仍然保存?".
    // True when the trade may be saved (是 to the question).
    static bool confirmTradable(const CStrategyFormValues& values, QWidget* parent);

    // The text that says why a record could not be built from `values`.
    static QString refusalText(ERecordRefusal refusal, const CStrategyFormValues& values);

    // Adds (modes other than edit) or updates (edit, matched by id) a formula
    // trade. `unchanged` (when given) says an edit equal to the stored trade,
    // which wrote nothing. False with `error` when the store refused it.
    static bool storeStrategy(EGridStrategyMode mode, const boost::shared_ptr<CTradeStrategyData>& record,
                              QString& error, bool* unchanged = nullptr);
    // Adds or updates a framework trade; an edit replaces `original` (the
    // trade as stored, whose name or account the edit may have changed).
    static bool storeFramework(EGridStrategyMode mode, const boost::shared_ptr<TradeInterfaceData>& record,
                               const boost::shared_ptr<TradeInterfaceData>& original, QString& error,
                               bool* unchanged = nullptr);

    // The values of the stored trade a form edits (`values` names it: a
    // framework by name and account key, a formula trade by its id), or of a
    // new record of the values' kind when none is stored or `mode` is not an
    // edit. False when an edit finds no stored trade.
    static bool storedValues(EGridStrategyMode mode, const CStrategyFormValues& values, CStrategyFormValues& stored);
    // Builds the record of `values` and stores it (new or edit, as above).
    // False with `error` when the record cannot be built, an edited trade is
    // not stored, a new framework trade's account has it already, or the
    // store refused the write.
    static bool storeValues(EGridStrategyMode mode, const CStrategyFormValues& values, QString& error,
                            bool* unchanged = nullptr);

    // Stores a deleted trade again with its change time (the manager's undo).
    static bool restoreStrategy(const boost::shared_ptr<CTradeStrategyData>& record, qint64 changedAt, QString& error);
    static bool restoreFramework(const boost::shared_ptr<TradeInterfaceData>& record, qint64 changedAt,
                                 QString& error);

    // The flag the framework store is given: true unless the user may use
    // local file signals.
    static bool frameworkSaveFlag();
    static std::string newUuid();
};
