// SPDX-License-Identifier: MIT
// The trade manager "策略交易" with many stored trades, against the lightest Qt
// way to show the same list: a QTableView over a QAbstractTableModel that
// formats each cell when the view asks for it, with the same host look-ups,
// theme, row height and window size.
//
// - Start: the trade database opened and attached, the window made, shown and
//   painted with rows, at 5 (the sample's), 1,000 and 10,000 stored trades.
//   Each pass starts from the sample profile's services, as a fresh start does.
// - Save: one edited trade handed over, stored in the database and its row
//   painted, at 5 and 10,000 stored trades.
// Kit and anchor alternate within each benchmark; the closing table compares
// medians: each figure against the model/view table, and the manager at many
// trades against itself at 5 (its targets).

#include "bench/BenchSupport.h"

#include "gridparam/CGridOrderPreview.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/profile/CHostProfile.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/store/CTradeDatabase.h"
#include "shell/manager/CStrategyTradeWindow.h"
#include "shell/manager/CTradeListModel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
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

// The anchor: the stores' records, each cell formatted when it is shown.
class CPlainTradeModel : public QAbstractTableModel
{
public:
    CPlainTradeModel()
        : m_vecStrategies(CStrategyTradeManager::instance()->strategies())
        , m_vecFrameworks(CTradeFrameworkSource::instance()->interfaces())
        , m_timeZone(QTimeZone::systemTimeZone())
    {
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override
    {
        return static_cast<int>(m_vecStrategies.size() + m_vecFrameworks.size());
    }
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
        const size_t row = static_cast<size_t>(index.row());
        if (row < m_vecStrategies.size()) {
            const CTradeStrategyData& r = *m_vecStrategies[row];
            switch (index.column()) {
            case CTradeListModel::eColStrategy: return r.m_strName;
            case CTradeListModel::eColKind:
                return CGridOrderPreview::kindOfStrategy(r.m_strName, nullptr) ? QString::fromUtf8("网格策略")
                                                                                : QString::fromUtf8("公式策略");
            case CTradeListModel::eColAccount: return r.m_strAccountDisplayId;
            case CTradeListModel::eColMainCode: return codeText(r.m_strMainCode);
            case CTradeListModel::eColPeriod: return CTradeListModel::periodText(r.m_strName, r.m_nPeriod);
            case CTradeListModel::eColSwitches:
                return r.m_bAutoRun ? QString::fromUtf8("自动运行") : QString::fromUtf8("手动运行");
            case CTradeListModel::eColChanged:
                return timeText(CStrategyTradeManager::instance()->changedAt(r.m_nId));
            case CTradeListModel::eColRemark: return r.m_strRemark;
            default: return {};
            }
        }
        const TradeInterfaceData& r = *m_vecFrameworks[row - m_vecStrategies.size()];
        switch (index.column()) {
        case CTradeListModel::eColStrategy: return QString::fromStdString(r.m_strName);
        case CTradeListModel::eColKind: return QString::fromUtf8("交易框架");
        case CTradeListModel::eColAccount: return QString::fromStdString(r.m_strAccountDisplayId);
        case CTradeListModel::eColMainCode: return codeText(QString::fromStdString(r.m_strMainCode));
        case CTradeListModel::eColPeriod: return CTradeListModel::periodText({}, r.m_nPeriod);
        case CTradeListModel::eColChanged:
            return timeText(CTradeFrameworkSource::instance()->changedAt(r.m_strName, r.m_strAccountKey));
        default: return {};
        }
    }
    // After a save of formula trade `id`: its record again, its row repainted.
    void strategySaved(int id)
    {
        const auto at = std::lower_bound(m_vecStrategies.begin(), m_vecStrategies.end(), id,
                                         [](const auto& r, int value) { return r->m_nId < value; });
        if (at == m_vecStrategies.end() || (*at)->m_nId != id)
            return;
        CStrategyTradeManager::instance()->getStrategy(id, *at);
        const int row = static_cast<int>(at - m_vecStrategies.begin());
        emit dataChanged(index(row, 0), index(row, CTradeListModel::eColCount - 1));
    }

private:
    static QString codeText(const QString& code)
    {
        const auto detail = CStockManager::instance()->getInstrumentDetail(code);
        return detail ? code + ' ' + QString::fromStdString(detail->m_strInstrumentName) : code;
    }
    QString timeText(qint64 msecs) const
    {
        return msecs > 0 ? QDateTime::fromMSecsSinceEpoch(msecs, m_timeZone).toString("yyyy-MM-dd HH:mm:ss")
                         : QString();
    }

    std::vector<boost::shared_ptr<CTradeStrategyData>> m_vecStrategies;
    std::vector<boost::shared_ptr<TradeInterfaceData>> m_vecFrameworks;
    QTimeZone m_timeZone;
};

struct CPlainWindow {
    CPlainTradeModel model;
    QTableView view;
    CPlainWindow()
    {
        view.setModel(&model);
        view.verticalHeader()->hide();
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setDefaultSectionSize(24);
        view.horizontalHeader()->setStretchLastSection(true);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setAlternatingRowColors(true);
        view.resize(kWindowSize);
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
    {
        CTradeDatabase database;
        if (database.open(path) != CTradeDatabase::eOpened || !database.attachStores())
            return -1;
        if (kitSide) {
            CStrategyTradeWindow window;
            window.resize(kWindowSize);
            if (showAndPaint(window, kitTable(window)))
                ms = elapsedMs(timer);
        } else {
            CPlainWindow window;
            if (showAndPaint(window.view, &window.view))
                ms = elapsedMs(timer);
        }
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
    CTradeDatabase database;
    if (database.open(path) != CTradeDatabase::eOpened || !database.attachStores()) {
        state.SkipWithError("the database did not open");
        return;
    }
    CStrategyTradeWindow window;
    window.resize(kWindowSize);
    CPlainWindow plain;
    if (!showAndPaint(window, kitTable(window)) || !showAndPaint(plain.view, &plain.view)) {
        state.SkipWithError("a frame with rows never came");
        return;
    }
    bench::settle();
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
        bench::settle();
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

BENCHMARK(ManagerStart)->Arg(5)->Arg(1000)->Arg(10000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ManagerStartScaling)->Arg(1000)->Arg(10000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ManagerSave)->Arg(5)->Arg(10000)->Iterations(31)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ManagerSaveScaling)->Arg(10000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CUiResource::instance()->applyTheme(&app);
    // The manager reads and writes its layout in the configuration directory:
    // the run's own, never the user's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(workDir().path()));

    // Against the model/view table (anchor), and against the manager's own
    // figure at the sample's 5 trades.
    const struct {
        const char* benchmark;
        const char* figure;
        double maxRatio;
    } targets[] = {
        {"ManagerStart/5", "Manager start to first paint, 5 trades (vs model/view)", 1.5},
        {"ManagerStart/1000", "Manager start, 1,000 trades (vs model/view)", 1.5},
        {"ManagerStart/10000", "Manager start, 10,000 trades (vs model/view)", 1.5},
        {"ManagerStartScaling/1000", "Manager start, 1,000 trades (vs manager at 5)", 3},
        {"ManagerStartScaling/10000", "Manager start, 10,000 trades (vs manager at 5)", 3},
        {"ManagerSave/5", "Manager save to row painted, 5 trades (vs model/view)", 1.5},
        {"ManagerSave/10000", "Manager save to row painted, 10,000 (vs model/view)", 1.5},
        {"ManagerSaveScaling/10000", "Manager save, 10,000 trades (vs manager at 5)", 2},
    };
    for (const auto& target : targets) {
        const std::string name = target.benchmark;
        const bool save = name.rfind("ManagerSave/", 0) == 0;
        bench::addTarget({name + (save ? "/iterations:31/manual_time" : "/iterations:9/manual_time"), target.figure,
                          "ms", target.maxRatio, 0});
    }
    return bench::runAndReport(argc, argv);
}
