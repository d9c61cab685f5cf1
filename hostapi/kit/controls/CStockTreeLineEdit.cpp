// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CStockTreeLineEdit.h"

#include "hostapi/events/CEventDeliverer.h"
#include "hostapi/kit/controls/CKeyCompleter.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"

#include <QCompleter>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeWidget>

#include <map>

using hostkit::u;

namespace {

// Holds the stock key on completer items and tree leaves, whose visible text also contains the
// name.
enum { eKeyRole = Qt::UserRole + 1 };

} // namespace

CStockTreeLineEdit::CStockTreeLineEdit(int lineType, QWidget* parent)
    : QWidget(parent)
    , m_nLineType(lineType)
    , m_pLineEdit(new QLineEdit(this))
    , m_pNameLabel(new QLabel(m_pLineEdit))
    , m_pDropButton(new QToolButton(this))
    , m_pCompleter(new CKeyCompleter(eKeyRole, this))
    , m_pModel(new QStandardItemModel(this))
    , m_pTree(new QTreeWidget(this))
{
    m_pLineEdit->setObjectName("stock_line_edit");
    m_pLineEdit->setPlaceholderText(u("代码/名称"));
    m_pNameLabel->setObjectName("stock_name_label");
    m_pNameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pNameLabel->setStyleSheet(QString("color: %1; background: transparent;")
                                    .arg(CUiResource::instance()->getColor("clr_param_table_label_text").name()));
    m_pDropButton->setObjectName("stock_tree_button");
    m_pDropButton->setArrowType(Qt::DownArrow);
    m_pDropButton->setFixedWidth(18);
    m_pDropButton->setFocusPolicy(Qt::NoFocus);
    m_pDropButton->setAutoRaise(true);

    m_pCompleter->setModel(m_pModel);
    m_pCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    m_pCompleter->setFilterMode(Qt::MatchContains);
    m_pCompleter->setMaxVisibleItems(12);
    m_pLineEdit->setCompleter(m_pCompleter);

    // The tree is a pop-up of its own, closed when it loses the mouse.
    m_pTree->setObjectName("stock_tree");
    m_pTree->setWindowFlags(Qt::Popup);
    m_pTree->setHeaderHidden(true);
    m_pTree->setColumnCount(1);
    m_pTree->hide();

    connect(m_pCompleter, QOverload<const QModelIndex&>::of(&QCompleter::activated), this,
            [this](const QModelIndex& index) { choose(index.data(eKeyRole).toString()); });
    connect(m_pLineEdit, &QLineEdit::editingFinished, this, [this] {
        const QString typed = m_pLineEdit->text().trimmed();
        if (auto detail = CStockManager::instance()->getInstrumentDetail(typed)) {
            const QString key = sToQs(stockKey(detail->m_strExchangeId, detail->m_strInstrumentId));
            if (key != typed)
                choose(key);
        }
        showName();
    });
    connect(m_pLineEdit, &QLineEdit::textEdited, this, [this] { m_pNameLabel->clear(); });
    connect(m_pDropButton, &QToolButton::clicked, this, &CStockTreeLineEdit::showTree);
    connect(m_pTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString key = item->data(0, eKeyRole).toString();
        if (key.isEmpty())
            return;
        m_pTree->hide();
        choose(key);
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pLineEdit, 1);
    layout->addWidget(m_pDropButton);

    m_pLineEdit->installEventFilter(this);
    rebuild();
}

CStockTreeLineEdit::~CStockTreeLineEdit() = default;

bool CStockTreeLineEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The host's instruments may change while the picker lives.
    if (watched == m_pLineEdit && event->type() == QEvent::FocusIn)
        rebuild();
    // The event is only observed; the base result is returned so the line edit still handles its
    // own focus.
    return QWidget::eventFilter(watched, event);
}

void CStockTreeLineEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The name label is in no layout, so its geometry must be worked out again for the new width.
    showName();
}

// Clearing deletes the old items, so no pointer to a tree or model item may be kept across a call.
// Runs at construction, when the line gains focus and before the tree opens.
void CStockTreeLineEdit::rebuild()
{
    m_pModel->clear();
    m_pTree->clear();
    std::map<QString, QTreeWidgetItem*> markets;
    for (const auto& detail : CStockManager::instance()->instruments()) {
        if (!detail)
            continue;
        const QString key = sToQs(stockKey(detail->m_strExchangeId, detail->m_strInstrumentId));
        const QString text = key + ' ' + sToQs(detail->m_strInstrumentName);
        auto* item = new QStandardItem(text);
        item->setData(key, eKeyRole);
        m_pModel->appendRow(item);

        // The reference points into the map: a new exchange yields a null slot, and the assignment
        // below fills it. Two SH instruments and one SZ instrument give two market rows, with two
        // leaves and one.
        QTreeWidgetItem*& market = markets[sToQs(detail->m_strExchangeId)];
        if (!market) {
            market = new QTreeWidgetItem(m_pTree, QStringList(sToQs(detail->m_strExchangeId)));
            // Enabled but not selectable, so a market can be expanded but not picked.
            market->setFlags(Qt::ItemIsEnabled);
        }
        auto* leaf = new QTreeWidgetItem(market, QStringList(text));
        leaf->setData(0, eKeyRole, key);
    }
}

void CStockTreeLineEdit::showTree()
{
    rebuild();
    m_pTree->resize(std::max(width(), 220), 260);
    // The pop-up is a top-level window, so the picker's lower left corner is converted to screen
    // coordinates.
    m_pTree->move(mapToGlobal(QPoint(0, height())));
    m_pTree->show();
    m_pTree->setFocus();
}

void CStockTreeLineEdit::choose(const QString& key)
{
    // The line is updated before the event goes out, so a receiver that reads getCurrentStock
    // finds the new instrument.
    setCurrentStock(key);
    CEventDeliverer::deliverFromControl(this, eEventFieldEdited, 0, 0, key, nullptr);
}

void CStockTreeLineEdit::setCurrentStock(const QString& code)
{
    if (auto detail = CStockManager::instance()->getInstrumentDetail(code.trimmed()))
        m_pLineEdit->setText(sToQs(stockKey(detail->m_strExchangeId, detail->m_strInstrumentId)));
    else
        m_pLineEdit->setText(code.trimmed());
    showName();
}

QString CStockTreeLineEdit::getCurrentStock() const
{
    // Looked up afresh, since the line may hold typed text that has not been turned into a key
    // yet.
    const QString text = m_pLineEdit->text().trimmed();
    if (auto detail = CStockManager::instance()->getInstrumentDetail(text))
        return sToQs(stockKey(detail->m_strExchangeId, detail->m_strInstrumentId));
    return text;
}

void CStockTreeLineEdit::showName()
{
    // The name follows the code inside the line, where the text ends.
    const QString text = m_pLineEdit->text().trimmed();
    auto detail = CStockManager::instance()->getInstrumentDetail(text);
    m_pNameLabel->setText(detail ? sToQs(detail->m_strInstrumentName) : QString());
    // Measures the untrimmed text, as blanks also take up room. A 60-pixel text in a 200-pixel
    // line puts the label at 72 with a width of 200 - 72 - 4 = 124; a text that fills the line
    // leaves width 0.
    const int x = m_pLineEdit->fontMetrics().horizontalAdvance(m_pLineEdit->text()) + 12;
    m_pNameLabel->setGeometry(x, 0, std::max(0, m_pLineEdit->width() - x - 4), m_pLineEdit->height());
}
