// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CDamagedTradeRow.h"

#include <QAbstractTableModel>
#include <QString>
#include <QTimeZone>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class CTradeStrategyData;
class TradeInterfaceData;

// The manager's list of stored trades as a table model: one row per formula or
// grid trade of the strategy-trade manager (in id order), then one per trade
// of the trade framework store (in its order). A row's texts are made once,
// when the row is read from its store; reload() reads both stores, and the
// sync and remove operations change the one row a save or delete touched, so
// that a change costs one row however many trades are stored. A row keeps its
// record and the texts that are the record's own (strategy, account,
// remark); the others (kind, main code with its name, period, switches,
// change time) are made when a view, the sorting or the filter first asks
// for them, so a start costs what the rows shown cost. Change times are
// formatted in one time zone read once per model (QDateTime's local time asks
// the system for it again on every conversion), with its offset looked up once
// per span between two of its transitions.
//
// A row may also be a damaged one: a record its store could not read, listed
// with its id, its kind and "无法读取" and the reason; it cannot be opened.
class CTradeListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum EColumn {
        eColStrategy,
        eColKind,
        eColAccount,
        eColMainCode,
        eColPeriod,
        eColSwitches,
        eColChanged,
        eColRemark,
        eColCount,
    };
    // A cell's sort key: the change time in milliseconds for 修改时间, the
    // shown text for the other columns.
    static constexpr int eSortRole = Qt::UserRole + 1;

    // How a row's store finds its trade: a formula trade by id, a framework
    // trade by name and account key.
    struct CKey {
        bool m_bFramework = false;
        int m_nId = 0;
        std::string m_strName;
        std::string m_strAccountKey;
        bool operator==(const CKey& other) const;
    };
    struct CRow {
        CKey m_key;
        // The texts of the columns; those made from the record only once
        // asked for (text()), the strategy, account and remark at once.
        mutable QString m_arrTexts[eColCount];
        mutable bool m_bTextsMade = true;
        qint64 m_nChangedAt = 0;
        bool m_bDamaged = false;
        // A damaged row: what its store calls it, to delete it by.
        CDamagedTradeRow m_damaged;
        // The record the texts are made from, until they are.
        mutable boost::shared_ptr<const CTradeStrategyData> m_pStrategy;
        mutable boost::shared_ptr<const TradeInterfaceData> m_pFramework;
    };

    explicit CTradeListModel(QObject* parent = nullptr);
    ~CTradeListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Reads every trade of both stores again, and lists the rows the
    // strategy-trade manager's store keeps but could not read (a model reset).
    void reload();
    // The formula trade `id` as the strategy-trade manager holds it now: its
    // row is updated, or added at its place in id order, or removed when the
    // manager has no such trade any more.
    void syncStrategy(int id);
    // The framework trade (name, accountKey) as the framework store holds it
    // now; `previous` is the row it was listed as (an edit may have moved it to
    // another name or account), or a key no row has for a new trade. The row
    // is updated in place, or added at the end, or removed when the store has
    // no such trade.
    void syncFramework(const CKey& previous, const std::string& name, const std::string& accountKey);
    // Adds a damaged row (a record its store could not read): `kind` is the
    // text of the 类型 column, `reason` why it cannot be read.
    void addDamagedRow(const CKey& key, const QString& kind, const QString& reason);
    // The same for a row the store lists as damaged: a formula trade among the
    // formula rows by its id, a framework trade or back-test settings at the end.
    void addDamagedRow(const CDamagedTradeRow& damaged);
    // The formula trade's parameter set was found not to read (its record
    // left the manager): its row is listed as damaged, as at a reload.
    void strategyDamaged(const CDamagedTradeRow& damaged);
    // Removes the damaged row at `row` (after its store deleted it).
    void removeDamagedRow(int row);

    // The row listing `key`; -1 when none does.
    int rowOf(const CKey& key) const;
    // The row at `row` (0 <= row < rowCount()).
    const CRow& rowAt(int row) const;
    // The text of the row's column (made now when it was not yet).
    const QString& text(const CRow& row, int col) const;
    // Numbers of formula and of framework rows.
    int strategyCount() const { return m_nStrategyRows; }
    int frameworkCount() const { return static_cast<int>(m_vecRows.size()) - m_nStrategyRows; }

    // The text of the 周期 column for a trade of `strategy` with `period`:
    // "—" for the grid strategies, which run on their own prices and have no
    // period (the enhanced grids store 0), else the period list's name.
    static QString periodText(const QString& strategy, qint64 period);
    // The same for a trade known to be (`grid`) or not to be a grid trade.
    static QString periodText(bool grid, qint64 period);

private:
    CRow strategyRow(boost::shared_ptr<CTradeStrategyData> record, qint64 changedAt) const;
    CRow frameworkRow(const boost::shared_ptr<TradeInterfaceData>& record, qint64 changedAt) const;
    void makeTexts(const CRow& row) const;
    QString changedText(qint64 msecs) const;
    // Puts `row` at `index`: replaces the row there when `replace`, else
    // inserts it before.
    void place(int index, CRow row, bool replace);
    void removeAt(int index);

    std::vector<CRow> m_vecRows;
    int m_nStrategyRows = 0;
    QTimeZone m_timeZone;
    // The span of times around the last one formatted with the same offset.
    mutable qint64 m_nOffsetFrom = 0;
    mutable qint64 m_nOffsetUntil = 0;
    mutable int m_nOffsetSeconds = 0;
};
