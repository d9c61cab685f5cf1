// SPDX-License-Identifier: MIT
// The trade manager "策略交易" with many stored trades, against the lightest Qt
// way to show the same list: a window that reads the listed columns of both
// kinds of trades from the database file with one SELECT into a plain model
// that formats each cell when the view asks for it, a QTableView in the kit's
// list look the size of the manager's table, with the same host look-ups and
// theme.
//
// - Start: the manager's side opens the trade database and attaches it (the
//   services read the stores), makes, shows and paints the window with rows;
//   the anchor opens the same file, selects the listed columns and paints
//   its view. At 5 (the sample's), 1,000, 10,000 and 100,000 stored trades.
//   Each pass starts from the sample profile's services, as a fresh start
//   does.
// - Save: one edited trade handed over, stored in the database and its row
//   painted, at 5 and 10,000 stored trades; the anchor makes the same store
//   write through the services and repaints its row.
// Kit and anchor alternate within each benchmark; the closing table compares
// medians: each figure against the anchor, and the manager at many trades
// against itself at 5 (its targets), and says what each side does.

#include "bench/BenchSupport.h"

#include "gridparam/CGridOrderPreview.h"
#include "hostapi/kit/tables/CBaseNormalTable.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/profile/CHostProfile.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/store/CTradeDatabase.h"
#include "hostapi/support/Utf8Text.h"
#include "shell/manager/CStrategyTradeWindow.h"
#include "shell/manager/CTradeListModel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

const QSize kWindowSize(1080, 780);

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

void loadSample()
{
    QString error;
    if (!CHostProfile::load(QString::fromUtf8(SAMPLE_PROFILE), &error))
        std::fprintf(stderr, "profile: %s\n", qPrintable(error));
}

// A database file holding `count` formula and grid trades (the sample's,
// repeated with their parameter sets) and the sample's framework trade; made
// once per count.
QString databaseWith(int count)
{
    static std::map<int, QString> made;
    const auto found = made.find(count);
    if (found != made.end())
        return found->second;
    loadSample();
    CStrategyTradeManager* manager = CStrategyTradeManager::instance();
    const auto sample = manager->strategies();
    manager->clear();
    for (int i = 0; i < count; ++i) {
        const CTradeStrategyData& from = *sample[static_cast<size_t>(i) % sample.size()];
        boost::shared_ptr<CTradeStrategyData> record(new CTradeStrategyData(from));
        if (from.m_pParams)
            record->m_pParams.reset(new CFromulaExpandData(*from.m_pParams));
        record->m_nId = i + 1;
        record->m_strRemark = QStringLiteral("trade %1").arg(i + 1);
        manager->insertStrategy(record);
    }
    const QString path = QDir(workDir().path()).filePath(QStringLiteral("trades-%1.db").arg(count));
    {
        CTradeDatabase database;
        if (database.open(path) != CTradeDatabase::eCreated || !database.attachStores())
            std::fprintf(stderr, "database: %s\n", qPrintable(database.message()));
    }
    made[count] = path;
    return path;
}

// The size of the manager's table in its 1080 x 780 window: the anchor's
// view takes it, so both show the same rows.
QSize& tableSize()
{
    static QSize size(kWindowSize);
    return size;
}

// The anchor: the listed columns of every trade, read with one SELECT, as
// plain values; each cell formatted when it is shown.
class CPlainTradeModel : public QAbstractTableModel
{
public:
    CPlainTradeModel() : m_timeZone(QTimeZone::systemTimeZone()) {}

    // Reads the listed columns from the database file at `path`.
    bool read(const QString& path)
    {
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("anchor"));
            db.setDatabaseName(path);
            if (db.open()) {
                QSqlQuery query(db);
                query.setForwardOnly(true);
                ok = query.exec(QStringLiteral(
                    "SELECT 0 AS kind, m_nId AS k, m_nId, m_strName, m_strAccountDisplayId, m_strMainCode, m_nPeriod, "
                    "m_bAutoRun, m_bAutoBalance, m_nBalanceTime, m_bCancelOnStop, m_nTradeMode, 0, 0, 0, 0, "
                    "changed_at, m_strRemark FROM strategy_trades "
                    "UNION ALL SELECT 1, row_id, m_nId, m_strName, m_strAccountDisplayId, m_strMainCode, m_nPeriod, "
                    "m_bAutoRun, m_bAutoBalance, m_nBalanceTime, 0, 0, m_bStopOnDaySwitch, m_bLossStop, m_dLossLimit, "
                    "m_bForbidWhiteList, changed_at, NULL FROM framework_trades ORDER BY kind, k"));
                beginResetModel();
                while (ok && query.next()) {
                    Row row;
                    row.framework = query.value(0).toInt() == 1;
                    row.id = query.value(2).toInt();
                    row.name = query.value(3).toString();
                    row.account = query.value(4).toString();
                    row.code = query.value(5).toString();
                    row.period = query.value(6).toLongLong();
                    row.autoRun = query.value(7).toBool();
                    row.autoBalance = query.value(8).toBool();
                    row.balanceTime = query.value(9).toInt();
                    row.cancelOnStop = query.value(10).toBool();
                    row.tradeMode = query.value(11).toInt();
                    row.stopOnDaySwitch = query.value(12).toBool();
                    row.lossStop = query.value(13).toBool();
                    row.lossLimit = query.value(14).toDouble();
                    row.forbidWhiteList = query.value(15).toBool();
                    row.changedAt = query.value(16).toLongLong();
                    row.remark = query.value(17).toString();
                    m_vecRows.push_back(std::move(row));
                }
                endResetModel();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("anchor"));
        return ok;
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return static_cast<int>(m_vecRows.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return CTradeListModel::eColCount; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const titles[] = {"策略", "类型", "账号", "主图代码", "周期", "运行设置", "修改时间", "备注"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return QString::fromUtf8(titles[section]);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const Row& r = m_vecRows[static_cast<size_t>(index.row())];
        const bool grid = !r.framework && CGridOrderPreview::kindOfStrategy(r.name, nullptr);
        switch (index.column()) {
        case CTradeListModel::eColStrategy: return r.name;
        case CTradeListModel::eColKind:
            return (r.framework ? hostkit::u("交易框架") : grid ? hostkit::u("网格策略") : hostkit::u("公式策略"));
        case CTradeListModel::eColAccount: return r.account;
        case CTradeListModel::eColMainCode: return codeText(r.code);
        case CTradeListModel::eColPeriod: return CTradeListModel::periodText(grid, r.period);
        case CTradeListModel::eColSwitches: return switchesText(r);
        case CTradeListModel::eColChanged: return timeText(r.changedAt);
        case CTradeListModel::eColRemark: return r.remark;
        default: return {};
        }
    }
    // After a save of formula trade `id`: its row read again from the stored
    // record, repainted.
    void strategySaved(int id)
    {
        const auto at = std::lower_bound(m_vecRows.begin(), m_vecRows.end(), id, [](const Row& r, int value) {
            return !r.framework && r.id < value;
        });
        boost::shared_ptr<CTradeStrategyData> stored;
        if (at == m_vecRows.end() || at->framework || at->id != id
            || !CStrategyTradeManager::instance()->getStrategy(id, stored))
            return;
        at->remark = stored->m_strRemark;
        at->changedAt = CStrategyTradeManager::instance()->changedAt(id);
        const int row = static_cast<int>(at - m_vecRows.begin());
        emit dataChanged(index(row, 0), index(row, CTradeListModel::eColCount - 1));
    }

private:
    struct Row {
        bool framework = false;
        int id = 0;
        QString name;
        QString account;
        QString code;
        QString remark;
        qint64 period = 0;
        qint64 changedAt = 0;
        double lossLimit = 0;
        int balanceTime = 0;
        int tradeMode = 0;
        bool autoRun = false;
        bool autoBalance = false;
        bool cancelOnStop = false;
        bool stopOnDaySwitch = false;
        bool lossStop = false;
        bool forbidWhiteList = false;
    };
    static QString codeText(const QString& code)
    {
        const auto detail = CStockManager::instance()->getInstrumentDetail(code);
        return detail && !detail->m_strInstrumentName.empty()
                   ? code + ' ' + QString::fromStdString(detail->m_strInstrumentName)
                   : code;
    }
    static QString hhmm(int time)
    {
        if (time < 0)
            time = 1445;
        return QStringLiteral("%1:%2").arg(time / 100, 2, 10, QLatin1Char('0')).arg(time % 100, 2, 10, QLatin1Char('0'));
    }
    static QString switchesText(const Row& r)
    {
        QStringList parts;
        if (r.autoRun)
            parts << hostkit::u("自动运行");
        if (r.framework) {
            if (r.stopOnDaySwitch)
                parts << hostkit::u("换日停止");
            if (r.lossStop)
                parts << hostkit::u("亏损停止 %1元").arg(static_cast<qint64>(r.lossLimit));
        }
        if (r.autoBalance)
            parts << hostkit::u("自动配平 %1").arg(hhmm(r.balanceTime));
        if (!r.framework && r.cancelOnStop)
            parts << hostkit::u("停止时撤单");
        if (!r.framework && r.tradeMode == 1)
            parts << hostkit::u("两融买卖");
        if (r.framework && r.forbidWhiteList)
            parts << hostkit::u("禁止白名单");
        return parts.isEmpty() ? hostkit::u("手动运行") : parts.join(hostkit::u("，"));
    }
    QString timeText(qint64 msecs) const
    {
        return msecs > 0 ? QDateTime::fromMSecsSinceEpoch(msecs, m_timeZone).toString("yyyy-MM-dd HH:mm:ss")
                         : QString();
    }

    std::vector<Row> m_vecRows;
    QTimeZone m_timeZone;
};

struct CPlainWindow {
    CPlainTradeModel model;
    QTableView view;
    CPlainWindow()
    {
        view.setModel(&model);
        CBaseNormalTable::applyListLook(view);
        view.resize(tableSize());
    }
};

QTableView* kitTable(CStrategyTradeWindow& window)
{
    return window.findChild<QTableView*>("m_pTradeTable");
}

bool showAndPaint(QWidget& window, QTableView* table)
{
    window.show();
    return bench::waitForRowsFrame(table->viewport(), [table] { return table->model()->rowCount() > 0; });
}

// The manager reads the records it listed from their columns whole in turns
// after its first paint; a save is timed once that is done, as a trader's
// save some seconds after the start would be.
void settleRecords()
{
    QElapsedTimer clock;
    clock.start();
    while (CStrategyTradeManager::instance()->hasUnreadRecords() && clock.elapsed() < 60000)
        QApplication::processEvents();
    bench::settle();
}

double elapsedMs(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void setCounters(benchmark::State& state, const std::vector<double>& kit, const std::vector<double>& base)
{
    const double kitMedian = bench::median(kit);
    const double baseMedian = bench::median(base);
    state.counters["kit"] = kitMedian;
    state.counters["base"] = baseMedian;
    state.counters["ratio"] = baseMedian > 0 ? kitMedian / baseMedian : 0;
}

// One start from the sample profile's services: the database at `path`
// opened and attached, the manager (or the anchor) made and painted. Returns
// the milliseconds, negative when it failed.
double startOnce(const QString& path, bool kitSide)
{
    loadSample();
    bench::settle();
    double ms = -1;
    QElapsedTimer timer;
    timer.start();
    if (kitSide) {
        CTradeDatabase database;
        if (database.open(path) != CTradeDatabase::eOpened || !database.attachStores())
            return -1;
        CStrategyTradeWindow window;
        window.resize(kWindowSize);
        if (showAndPaint(window, kitTable(window)))
            ms = elapsedMs(timer);
    } else {
        CPlainWindow window;
        if (window.model.read(path) && showAndPaint(window.view, &window.view))
            ms = elapsedMs(timer);
    }
    bench::settle();
    return ms;
}

// A copy of formula trade 1 with a new remark, as the dialog hands it over.
boost::shared_ptr<CTradeStrategyData> editedTrade()
{
    static int round = 0;
    boost::shared_ptr<CTradeStrategyData> stored;
    CStrategyTradeManager::instance()->getStrategy(1, stored);
    boost::shared_ptr<CTradeStrategyData> record(new CTradeStrategyData(*stored));
    record->m_strRemark = QStringLiteral("edited %1").arg(++round);
    return record;
}

// One save through the manager: hand-over to the row painted.
double kitSave(CStrategyTradeWindow& window)
{
    QTableView* table = kitTable(window);
    const auto record = editedTrade();
    QElapsedTimer timer;
    timer.start();
    QString error;
    const bool stored = window.storeHandedOver(eGridStrategyModeEdit, record, {}, {}, error);
    const bool painted = bench::waitForRowsFrame(table->viewport(), [] { return true; });
    const double ms = elapsedMs(timer);
    bench::settle();
    return stored && painted ? ms : -1;
}

double plainSave(CPlainWindow& plain)
{
    const auto record = editedTrade();
    QElapsedTimer timer;
    timer.start();
    const bool stored = CStrategyTradeManager::instance()->updateStrategy(record);
    plain.model.strategySaved(record->m_nId);
    const bool painted = bench::waitForRowsFrame(plain.view.viewport(), [] { return true; });
    const double ms = elapsedMs(timer);
    bench::settle();
    return stored && painted ? ms : -1;
}

// A database file of `count` trades that saves may change.
QString savesDatabase(int count)
{
    const QString path = QDir(workDir().path()).filePath(QStringLiteral("save-%1.db").arg(count));
    QFile::remove(path);
    QFile::copy(databaseWith(count), path);
    return path;
}

bool failed(const std::vector<double>& values)
{
    return values.empty() || *std::min_element(values.begin(), values.end()) < 0;
}

// Start with `count` stored trades: the manager and the model/view table,
// alternating.
void ManagerStart(benchmark::State& state)
{
    const QString path = databaseWith(static_cast<int>(state.range(0)));
    std::vector<double> kit;
    std::vector<double> base;
    for (auto _ : state) {
        kit.push_back(startOnce(path, true));
        base.push_back(startOnce(path, false));
        state.SetIterationTime(std::max(0.0, kit.back()) / 1000.0);
    }
    if (failed(kit) || failed(base)) {
        state.SkipWithError("a start failed");
        return;
    }
    setCounters(state, kit, base);
}

// The manager's start with `count` stored trades against its start with 5,
// alternating.
void ManagerStartScaling(benchmark::State& state)
{
    const QString many = databaseWith(static_cast<int>(state.range(0)));
    const QString few = databaseWith(5);
    std::vector<double> kit;
    std::vector<double> base;
    for (auto _ : state) {
        kit.push_back(startOnce(many, true));
        base.push_back(startOnce(few, true));
        state.SetIterationTime(std::max(0.0, kit.back()) / 1000.0);
    }
    if (failed(kit) || failed(base)) {
        state.SkipWithError("a start failed");
        return;
    }
    setCounters(state, kit, base);
}

// One save with `count` stored trades, from hand-over to its row painted: the
// manager and the model/view table (the same store write, then the row's
// dataChanged), both open on the same stores, alternating.
void ManagerSave(benchmark::State& state)
{
    const QString path = savesDatabase(static_cast<int>(state.range(0)));
    loadSample();
    // The anchor reads its rows before the manager's database holds the file.
    CPlainWindow plain;
    if (!plain.model.read(path)) {
        state.SkipWithError("the anchor did not read the file");
        return;
    }
    CTradeDatabase database;
    if (database.open(path) != CTradeDatabase::eOpened || !database.attachStores()) {
        state.SkipWithError("the database did not open");
        return;
    }
    CStrategyTradeWindow window;
    window.resize(kWindowSize);
    if (!showAndPaint(window, kitTable(window)) || !showAndPaint(plain.view, &plain.view)) {
        state.SkipWithError("a frame with rows never came");
        return;
    }
    settleRecords();
    std::vector<double> kit;
    std::vector<double> base;
    for (auto _ : state) {
        kit.push_back(kitSave(window));
        base.push_back(plainSave(plain));
        state.SetIterationTime(std::max(0.0, kit.back()) / 1000.0);
    }
    if (failed(kit) || failed(base)) {
        state.SkipWithError("a save was not stored or painted");
        return;
    }
    setCounters(state, kit, base);
}

// The manager's save at `count` stored trades against the same save at 5.
// The stores hold one set at a time, so each pass opens one set, shows the
// window (untimed), saves once to warm up and times the second save; the
// sets alternate.
void ManagerSaveScaling(benchmark::State& state)
{
    const QString many = savesDatabase(static_cast<int>(state.range(0)));
    const QString few = savesDatabase(5);
    const auto timedSave = [](const QString& path) {
        loadSample();
        CTradeDatabase database;
        if (database.open(path) != CTradeDatabase::eOpened || !database.attachStores())
            return -1.0;
        CStrategyTradeWindow window;
        window.resize(kWindowSize);
        if (!showAndPaint(window, kitTable(window)))
            return -1.0;
        settleRecords();
        kitSave(window);
        return kitSave(window);
    };
    std::vector<double> kit;
    std::vector<double> base;
    for (auto _ : state) {
        kit.push_back(timedSave(many));
        bench::settle();
        base.push_back(timedSave(few));
        bench::settle();
        state.SetIterationTime(std::max(0.0, kit.back()) / 1000.0);
    }
    if (failed(kit) || failed(base)) {
        state.SkipWithError("a save was not stored or painted");
        return;
    }
    setCounters(state, kit, base);
}

} // namespace

BENCHMARK(ManagerStart)->Arg(5)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ManagerStartScaling)->Arg(1000)->Arg(10000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ManagerSave)->Arg(5)->Arg(10000)->Iterations(31)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ManagerSaveScaling)->Arg(10000)->Arg(100000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CUiResource::instance()->applyTheme(&app);
    // The manager reads and writes its layout in the configuration directory:
    // the run's own, never the user's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(workDir().path()));

    {
        // The anchor's view takes the size of the manager's table.
        loadSample();
        CStrategyTradeWindow window;
        window.resize(kWindowSize);
        window.show();
        bench::settle();
        tableSize() = kitTable(window)->size();
    }
    bench::settle();

    // Against the one-SELECT window (anchor), and against the manager's own
    // figure at the sample's 5 trades.
    const std::string startSides =
        "kit: open and attach the database (locks, checks, the stores read), the window made, shown, rows painted; "
        "base: the file opened, the listed columns with one SELECT, a QTableView over a plain model, painted";
    const std::string saveSides =
        "kit: storeHandedOver (the save service, the database write, the row synced) to the row painted, the records "
        "read whole after the start; base: the same store write through the service, its row read again and "
        "repainted";
    const std::string scalingSides = "kit: the manager at the count; base: the manager at the sample's 5 trades";
    const struct {
        const char* benchmark;
        const char* figure;
        double maxRatio;
        const std::string& sides;
    } targets[] = {
        {"ManagerStart/5", "Manager start to first paint, 5 trades (vs one SELECT)", 0, startSides},
        {"ManagerStart/1000", "Manager start, 1,000 trades (vs one SELECT)", 0, startSides},
        {"ManagerStart/10000", "Manager start, 10,000 trades (vs one SELECT)", 2, startSides},
        {"ManagerStart/100000", "Manager start, 100,000 trades (vs one SELECT)", 2, startSides},
        {"ManagerStartScaling/1000", "Manager start, 1,000 trades (vs manager at 5)", 3, scalingSides},
        {"ManagerStartScaling/10000", "Manager start, 10,000 trades (vs manager at 5)", 3, scalingSides},
        {"ManagerSave/5", "Manager save to row painted, 5 trades (vs model/view)", 1.5, saveSides},
        {"ManagerSave/10000", "Manager save to row painted, 10,000 (vs model/view)", 1.5, saveSides},
        {"ManagerSaveScaling/10000", "Manager save, 10,000 trades (vs manager at 5)", 2, scalingSides},
        {"ManagerSaveScaling/100000", "Manager save, 100,000 trades (vs manager at 5)", 2, scalingSides},
    };
    for (const auto& target : targets) {
        const std::string name = target.benchmark;
        const bool save = name.rfind("ManagerSave/", 0) == 0;
        bench::Target row{name + (save ? "/iterations:31/manual_time" : "/iterations:9/manual_time"), target.figure,
                          "ms", target.maxRatio, 0};
        row.sides = target.sides;
        bench::addTarget(row);
    }
    return bench::runAndReport(argc, argv);
}
