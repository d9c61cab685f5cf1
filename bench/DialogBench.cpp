// SPDX-License-Identifier: MIT
// The strategy setting dialog built, filled with a stored grid strategy and
// painted, next to a plain QDialog with the same widget tree (the same
// widgets by their plain Qt classes, geometries, texts, items and
// visibility, copied from a built dialog). Both run under the host's theme.
//
// DialogFresh  the first dialog of a fresh process: each side runs in its own
//              process, alternating, and the medians are compared.
// DialogWarm   later dialogs in one process, timed alternating.
//
// Counters: "kit" and "base" in milliseconds and their "ratio".

#include "bench/BenchSupport.h"

#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/profile/CHostProfile.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "strategysetting/CStrategySettingDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// One widget of the tree, by the plain Qt class that draws the same thing.
struct Node {
    // The kind is stored in the tree file as its number, so a file written under another order of
    // these names would be rebuilt as the wrong widgets.
    enum EKind : qint32 { eWidget, eLabel, eCheck, eRadio, eButton, eTool, eEdit, eCombo, eTime, eTable, eTabs, eScroll };
    qint32 kind = eWidget;
    // Relative to the parent widget, which is why each child must be rebuilt under the counterpart
    // of the parent it was read from.
    QRect geometry;
    bool hidden = false;
    bool enabled = true;
    QString text;
    QStringList items; // combo entries, tab titles, table headers
    // The selected entry of a combo box, or 0 and 1 for the state of a check box or radio button;
    // -1 means no selection or not used.
    qint32 current = -1;
    // Only the row count is stored; the column count is the number of header texts in items.
    qint32 rows = 0;
    QStringList cells; // table texts, row after row
    QVector<Node> children;
};

// Writes a node's own fields, then its child count, then the children depth first. operator>>
// reads the same order and types, so a field added to one must be added to the other at the same
// place.
QDataStream& operator<<(QDataStream& out, const Node& node)
{
    out << node.kind << node.geometry << node.hidden << node.enabled << node.text << node.items << node.current
        << node.rows << node.cells << qint32(node.children.size());
    for (const Node& child : node.children)
        out << child;
    return out;
}

QDataStream& operator>>(QDataStream& in, Node& node)
{
    qint32 count = 0;
    in >> node.kind >> node.geometry >> node.hidden >> node.enabled >> node.text >> node.items >> node.current >>
        node.rows >> node.cells >> count;
    // The count comes before the children in the stream, so the vector gets its size first and
    // each child is then read in place.
    node.children.resize(count);
    for (Node& child : node.children)
        in >> child;
    return in;
}

void describeChildren(const QWidget* widget, Node& node);

// Turns a widget and what is below it into a Node. The common state is taken first, then the first
// class that matches sets the kind. Kinds such as combo boxes and time editors return without a
// walk through their child widgets, because the plain Qt class creates its inner parts itself and
// they would otherwise be there twice.
Node describe(const QWidget* widget)
{
    Node node;
    node.geometry = widget->geometry();
    // isHidden reports the widget's own flag. isVisible would also be false for a widget whose
    // parent is not showing, and the copy would then hide the contents of tab pages that are
    // merely in the background.
    node.hidden = widget->isHidden();
    node.enabled = widget->isEnabled();
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) {
        node.kind = Node::eCombo;
        for (int i = 0; i < combo->count(); ++i)
            node.items << combo->itemText(i);
        node.current = combo->currentIndex();
        return node;
    }
    if (auto* time = qobject_cast<const QTimeEdit*>(widget)) {
        node.kind = Node::eTime;
        node.text = time->displayFormat();
        return node;
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        node.kind = Node::eEdit;
        node.text = edit->text();
        return node;
    }
    if (auto* check = qobject_cast<const QCheckBox*>(widget)) {
        node.kind = Node::eCheck;
        node.text = check->text();
        node.current = check->isChecked();
        return node;
    }
    if (auto* radio = qobject_cast<const QRadioButton*>(widget)) {
        node.kind = Node::eRadio;
        node.text = radio->text();
        node.current = radio->isChecked();
        return node;
    }
    if (auto* button = qobject_cast<const QPushButton*>(widget)) {
        node.kind = Node::eButton;
        node.text = button->text();
        return node;
    }
    if (qobject_cast<const QToolButton*>(widget)) {
        node.kind = Node::eTool;
        return node;
    }
    if (auto* text = qobject_cast<const CSimpleTextWidget*>(widget)) {
        node.kind = Node::eLabel;
        node.text = text->text();
        return node;
    }
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        node.kind = Node::eLabel;
        node.text = label->text();
        return node;
    }
    if (auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
        node.kind = Node::eTabs;
        for (int i = 0; i < tabs->count(); ++i) {
            node.items << tabs->tabText(i);
            // Pages are reached through widget(i), which passes over the tab bar and the page
            // stack that the rebuilt QTabWidget makes for itself.
            node.children << describe(tabs->widget(i));
        }
        return node;
    }
    if (auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        node.kind = Node::eTable;
        const QAbstractItemModel* model = view->model();
        // Reading through the model works for an item view of whatever class; a view without a
        // model becomes a table of no rows and no columns.
        node.rows = model ? model->rowCount() : 0;
        const int columns = model ? model->columnCount() : 0;
        for (int col = 0; col < columns; ++col)
            node.items << model->headerData(col, Qt::Horizontal).toString();
        for (int row = 0; row < node.rows; ++row) {
            for (int col = 0; col < columns; ++col)
                node.cells << model->index(row, col).data().toString();
        }
        // Widgets placed in the cells (the revolve rows' check boxes).
        describeChildren(view->viewport(), node);
        return node;
    }
    if (auto* scroll = qobject_cast<const QScrollArea*>(widget)) {
        node.kind = Node::eScroll;
        if (scroll->widget())
            node.children << describe(scroll->widget());
        return node;
    }
    // A class not matched above ends up as a plain QWidget that carries its children, so what it
    // paints itself is not part of the copy.
    describeChildren(widget, node);
    return node;
}

void describeChildren(const QWidget* widget, Node& node)
{
    for (const QObject* child : widget->children()) {
        auto* childWidget = qobject_cast<const QWidget*>(child);
        // Child windows, such as popups and nested dialogs, are not drawn inside this widget and
        // are left out.
        if (childWidget && !childWidget->isWindow())
            node.children << describe(childWidget);
    }
}

void buildChildren(const Node& node, QWidget* parent);

// Creates the widget a node describes, with its subtree. The parent owns the result; with a null
// parent the caller has to hand it on, as the tab and scroll cases do through addTab and
// setWidget, which take ownership.
QWidget* build(const Node& node, QWidget* parent)
{
    QWidget* widget = nullptr;
    switch (node.kind) {
    case Node::eLabel:
        widget = new QLabel(node.text, parent);
        break;
    case Node::eCheck: {
        auto* check = new QCheckBox(node.text, parent);
        check->setChecked(node.current == 1);
        widget = check;
        break;
    }
    case Node::eRadio: {
        auto* radio = new QRadioButton(node.text, parent);
        radio->setChecked(node.current == 1);
        widget = radio;
        break;
    }
    case Node::eButton:
        widget = new QPushButton(node.text, parent);
        break;
    case Node::eTool:
        widget = new QToolButton(parent);
        break;
    case Node::eEdit:
        widget = new QLineEdit(node.text, parent);
        break;
    case Node::eCombo: {
        auto* combo = new QComboBox(parent);
        combo->addItems(node.items);
        // Filling an empty combo box selects its first entry, so the stored index is set even when
        // it is -1, which clears the selection again.
        combo->setCurrentIndex(node.current);
        widget = combo;
        break;
    }
    case Node::eTime: {
        auto* time = new QTimeEdit(parent);
        time->setDisplayFormat(node.text);
        widget = time;
        break;
    }
    case Node::eTable: {
        auto* table = new QTableWidget(node.rows, node.items.size(), parent);
        table->setHorizontalHeaderLabels(node.items);
        table->verticalHeader()->hide();
        const int columns = node.items.size();
        for (int row = 0; row < node.rows; ++row) {
            // Cells lie row after row: with 3 columns, row 2 and column 1 is text 2 * 3 + 1 = 7.
            // value() gives an empty text for an index past the end.
            for (int col = 0; col < columns; ++col)
                table->setItem(row, col, new QTableWidgetItem(node.cells.value(row * columns + col)));
        }
        // Cell widgets were described as children of the viewport, so they go back under the
        // viewport; under the table itself their positions would be off by the header.
        buildChildren(node, table->viewport());
        widget = table;
        break;
    }
    case Node::eTabs: {
        auto* tabs = new QTabWidget(parent);
        for (int i = 0; i < node.children.size(); ++i)
            tabs->addTab(build(node.children[i], nullptr), node.items.value(i));
        widget = tabs;
        break;
    }
    case Node::eScroll: {
        auto* scroll = new QScrollArea(parent);
        // describe adds at most one child for a scroll area, its content widget.
        if (!node.children.isEmpty())
            scroll->setWidget(build(node.children.front(), nullptr));
        widget = scroll;
        break;
    }
    default:
        widget = new QWidget(parent);
        buildChildren(node, widget);
        break;
    }
    widget->setGeometry(node.geometry);
    widget->setEnabled(node.enabled);
    // Nothing is shown explicitly here: a child that is not hidden appears with its parent, while
    // show() on a page that has no parent yet would open it as a window of its own.
    if (node.hidden)
        widget->hide();
    return widget;
}

void buildChildren(const Node& node, QWidget* parent)
{
    for (const Node& child : node.children)
        build(child, parent);
}

// The kit's dialog as the host opens a stored trade: constructed, given the
// mode, filled from the record.
std::unique_ptr<CStrategySettingDialog> kitDialog()
{
    std::unique_ptr<CStrategySettingDialog> dialog(new CStrategySettingDialog);
    dialog->setMode(eGridStrategyModeEdit);
    dialog->setIsCheckWhiteList(eGridStrategyModeEdit);
    boost::shared_ptr<CTradeStrategyData> record;
    CStrategyTradeManager::instance()->getStrategy(1, record);
    // When the lookup finds no record, the dialog is still returned, only unfilled.
    if (record)
        dialog->setParam(record);
    return dialog;
}

std::unique_ptr<QDialog> plainDialog(const Node& tree)
{
    std::unique_ptr<QDialog> dialog(new QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint));
    // The root node supplies its children and its size only; its kind is never looked at, since
    // the dialog takes the place of the root widget.
    buildChildren(tree, dialog.get());
    dialog->resize(tree.geometry.size());
    return dialog;
}

// Shows the dialog and runs the event loop to its first painted frame.
bool paintFirstFrame(QDialog* dialog)
{
    dialog->show();
    // The condition is constantly true, so the first paint event of the dialog ends the wait. The
    // result is false when none arrives within the turns waitForRowsFrame allows.
    return bench::waitForRowsFrame(dialog, [] { return true; });
}

// The frames of the two sides, kept out of line so that a profiler can
// tell them apart.
Q_NEVER_INLINE bool paintKitFrame(CStrategySettingDialog* dialog)
{
    return paintFirstFrame(dialog);
}

Q_NEVER_INLINE bool paintPlainFrame(QDialog* dialog)
{
    return paintFirstFrame(dialog);
}

void loadSample()
{
    QString error;
    if (!CHostProfile::load(QStringLiteral(SAMPLE_PROFILE), &error)) {
        std::fprintf(stderr, "profile: %s\n", qPrintable(error));
        // In a child process the abort is an abnormal exit, which runChild reports to the parent
        // as -1.
        std::abort();
    }
}

Node describeKitDialog()
{
    auto dialog = kitDialog();
    dialog->show();
    // Layouts settle their geometries when a window is shown and its events are handled; described
    // earlier, the tree could hold sizes that never reach the screen.
    bench::settle();
    Node tree;
    tree.geometry = dialog->geometry();
    describeChildren(dialog.get(), tree);
    return tree;
}

QString treeFile()
{
    // The static directory lasts until this process exits, so the children started meanwhile can
    // read the file; its destructor then removes it.
    static QTemporaryDir directory;
    return directory.filePath("dialog-tree.bin");
}

bool writeTree(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out << describeKitDialog();
    // Flushing pushes the buffered bytes out, so a failed write shows up here and not unnoticed
    // when the file closes.
    return file.flush() && out.status() == QDataStream::Ok;
}

bool readTree(const QString& path, Node& tree)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in >> tree;
    // A file that ends too early leaves the stream in an error state, so the partly filled tree is
    // reported as a failure.
    return in.status() == QDataStream::Ok;
}

double elapsedMs(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// In a fresh process: milliseconds from the first widget to the first frame.
int dialogChild(bool kit, const QString& path)
{
    loadSample();
    Node tree;
    // Reading the tree is done before the timer starts, as is loading the profile, so neither
    // counts as the cost of a dialog.
    if (!kit && !readTree(path, tree))
        return 2;
    QElapsedTimer timer;
    timer.start();
    bool ok = false;
    double builtMs = 0;
    if (kit) {
        auto dialog = kitDialog();
        builtMs = elapsedMs(timer);
        ok = paintKitFrame(dialog.get());
    } else {
        auto dialog = plainDialog(tree);
        builtMs = elapsedMs(timer);
        ok = paintPlainFrame(dialog.get());
    }
    const double ms = elapsedMs(timer);
    std::fprintf(stderr, "built %.3f ms, painted %.3f ms\n", builtMs, ms);
    if (!ok)
        return 2;
    // runChild takes the last line of standard output as the figure, so nothing may be printed
    // there after it; the split into building and painting goes to standard error.
    std::printf("%.3f\n", ms);
    return 0;
}

void setCounters(benchmark::State& state, const std::vector<double>& kit, const std::vector<double>& base)
{
    const double kitMedian = bench::median(kit);
    const double baseMedian = bench::median(base);
    state.counters["kit"] = kitMedian;
    state.counters["base"] = baseMedian;
    // A baseline of 0 gives ratio 0 instead of a division by zero.
    state.counters["ratio"] = baseMedian > 0 ? kitMedian / baseMedian : 0;
}

void DialogFresh(benchmark::State& state)
{
    loadSample();
    // Written once before the loop, because every plain child rebuilds its dialog from this file.
    if (!writeTree(treeFile())) {
        state.SkipWithError("the widget tree could not be written");
        return;
    }
    std::vector<double> kit;
    std::vector<double> base;
    for (auto _ : state) {
        // Taking the sides in turn spreads a drift in the machine's load over both, and the odd
        // number of runs makes each median a time that was really measured.
        for (int run = 0; run < 9; ++run) {
            kit.push_back(bench::runChild({"--child-dialog=kit"}));
            base.push_back(bench::runChild({"--child-dialog=plain", treeFile()}));
        }
    }
    // runChild reports failure as a negative value, so one failed child discards the whole
    // benchmark and a median is never taken over a -1.
    if (*std::min_element(kit.begin(), kit.end()) < 0 || *std::min_element(base.begin(), base.end()) < 0) {
        state.SkipWithError("a child process failed");
        return;
    }
    setCounters(state, kit, base);
}

void DialogWarm(benchmark::State& state)
{
    loadSample();
    const Node tree = describeKitDialog();
    {
        // describeKitDialog has already shown one dialog of the kit; showing a plain one as well
        // keeps first-use costs of either side out of the timed loop.
        auto dialog = plainDialog(tree);
        paintFirstFrame(dialog.get());
    }
    bench::settle();
    std::vector<double> kit;
    std::vector<double> base;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            auto dialog = kitDialog();
            paintKitFrame(dialog.get());
            // The time is taken inside the block, before the dialog is destroyed, so tearing it
            // down is not part of the figure.
            kit.push_back(elapsedMs(timer));
        }
        // Clears events and deferred deletes left by one side, which would otherwise be handled,
        // and timed, during the other side's turn.
        bench::settle();
        timer.restart();
        {
            auto dialog = plainDialog(tree);
            paintPlainFrame(dialog.get());
            base.push_back(elapsedMs(timer));
        }
        bench::settle();
        // The library wants seconds, so 40 ms is passed as 0.04. Its own time column thus shows
        // the kit's side alone; the plain side appears only in the counters.
        state.SetIterationTime(kit.back() / 1000.0);
    }
    setCounters(state, kit, base);
}

} // namespace

BENCHMARK(DialogFresh)->Iterations(1)->Unit(benchmark::kMillisecond);
// The iteration count and the manual timing become part of the reported name, so a change here
// needs the same change in the target's name in main.
BENCHMARK(DialogWarm)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // QApplication picks its platform plugin when it is constructed, so the default must be in
    // place before that; a value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Applied ahead of the branches below, so child processes and both kinds of dialog run under
    // the same theme.
    CUiResource::instance()->applyTheme(&app);

    // For profiling a side on its own: the widget tree the plain side builds.
    if (argc == 2 && std::strncmp(argv[1], "--write-tree=", 13) == 0) {
        loadSample();
        return writeTree(QString::fromLocal8Bit(argv[1] + 13)) ? 0 : 2;
    }
    // The 15 characters of the prefix are skipped, leaving "kit" or another word, which selects
    // the plain side. A child returns from here and never starts the benchmarks itself.
    if (argc >= 2 && std::strncmp(argv[1], "--child-dialog=", 15) == 0)
        return dialogChild(std::strcmp(argv[1] + 15, "kit") == 0, argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString());

    // Both limits must hold: 60 ms against 50 ms is a ratio of 1.2 and meets them, 70 against 50
    // fails on the ratio, and 110 against 100 fails on the 100 ms.
    bench::addTarget({"DialogFresh/iterations:1", "Strategy dialog, first in a fresh process", "ms", 1.3, 100});
    bench::addTarget({"DialogWarm/iterations:15/manual_time", "Strategy dialog, warm", "ms", 1.3, 0});
    return bench::runAndReport(argc, argv);
}
