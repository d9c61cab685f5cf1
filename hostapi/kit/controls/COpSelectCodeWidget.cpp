// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/COpSelectCodeWidget.h"

#include "hostapi/events/CEventDeliverer.h"
#include "hostapi/kit/controls/CKeyCompleter.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractListModel>

#include <functional>
#include <utility>
#include <vector>

using hostkit::u;

namespace {

enum { eKeyRole = Qt::UserRole + 1 };

} // namespace

// The completion entries ("key  name" and the key), made by the builder the
// first time the model is asked for them after a reset.
class CCodeCompletionModel : public QAbstractListModel
{
public:
    using Entries = std::vector<std::pair<QString, QString>>; // text, key
    CCodeCompletionModel(std::function<void(Entries&)> builder, QObject* parent)
        : QAbstractListModel(parent)
        , m_builder(std::move(builder))
    {
    }

    void invalidate()
    {
        beginResetModel();
        m_vecEntries.clear();
        m_bBuilt = false;
        endResetModel();
    }

    // While set, an unbuilt list answers as empty instead of being built (the
    // completer asks when it is given the model; it asks again after the
    // reset of the first FocusIn).
    void setDeferred(bool deferred) { m_bDeferred = deferred; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid() || (m_bDeferred && !m_bBuilt))
            return 0;
        build();
        return static_cast<int>(m_vecEntries.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (m_bDeferred && !m_bBuilt)
            return QVariant();
        build();
        if (!index.isValid() || index.row() >= static_cast<int>(m_vecEntries.size()))
            return QVariant();
        const auto& entry = m_vecEntries[static_cast<size_t>(index.row())];
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return entry.first;
        if (role == eKeyRole)
            return entry.second;
        return QVariant();
    }

private:
    void build() const
    {
        if (m_bBuilt)
            return;
        m_bBuilt = true;
        m_builder(m_vecEntries);
    }

    std::function<void(Entries&)> m_builder;
    mutable Entries m_vecEntries;
    mutable bool m_bBuilt = false;
    bool m_bDeferred = false;
};

COpSelectCodeWidget::COpSelectCodeWidget(int id, QWidget* parent)
    : QWidget(parent)
    , m_nId(id)
    , m_pLineEdit(new QLineEdit(this))
    , m_pNameLabel(new QLabel(this))
    , m_pCompleter(new CKeyCompleter(eKeyRole, this))
    , m_pModel(new CCodeCompletionModel([this](CCodeCompletionModel::Entries& entries) { fillCompletion(entries); },
                                        this))
{
    m_pLineEdit->setObjectName("code_line_edit");
    m_pLineEdit->setPlaceholderText(u("代码/名称"));
    m_pNameLabel->setObjectName("code_name_label");
    QPalette namePalette = m_pNameLabel->palette();
    // The label sits on the edit, so it draws in the edit's text role.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        namePalette.setColor(role, CUiResource::instance()->getColor("clr_param_table_label_text"));
    m_pNameLabel->setPalette(namePalette);
    // The completer asks for the list as it is set up; the list is made
    // only when it is asked for afterwards.
    m_pModel->setDeferred(true);
    m_pCompleter->setModel(m_pModel);
    m_pCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    m_pCompleter->setFilterMode(Qt::MatchContains);
    m_pCompleter->setCompletionRole(Qt::DisplayRole);
    m_pCompleter->setMaxVisibleItems(12);
    m_pLineEdit->setCompleter(m_pCompleter);

    connect(m_pCompleter, QOverload<const QModelIndex&>::of(&QCompleter::activated), this,
            [this](const QModelIndex& index) { choose(index.data(eKeyRole).toString()); });
    // A code typed and confirmed with Enter, or typed and left with Tab or a
    // click elsewhere, is chosen as a picked one is: its owner hears of it
    // once, so the editors take its tick and unit whichever way it came.
    connect(m_pLineEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_pCompleter->popup()->isVisible())
            return;
        chooseTyped(true);
    });
    connect(m_pLineEdit, &QLineEdit::editingFinished, this, [this] {
        if (!m_pCompleter->popup()->isVisible())
            chooseTyped(false);
    });
    connect(m_pLineEdit, &QLineEdit::textEdited, this, [this] { m_pNameLabel->clear(); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pLineEdit, 1);
    m_pNameLabel->setParent(m_pLineEdit);
    m_pNameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_pLineEdit->installEventFilter(this);
    m_pModel->setDeferred(false);
}

bool COpSelectCodeWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The host's instruments may change while the widget lives (a new profile
    // in the shell); the list is read again whenever the trader starts typing.
    if (watched == m_pLineEdit && event->type() == QEvent::FocusIn)
        rebuildCompletion();
    return QWidget::eventFilter(watched, event);
}

void COpSelectCodeWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    showName(m_pLineEdit->text().trimmed());
}

COpSelectCodeWidget::~COpSelectCodeWidget() = default;

int COpSelectCodeWidget::instrumentKind(const std::string& market, const std::string& unit)
{
    if (market != "SH" && market != "SZ" && market != "BJ")
        return eKindFutures;
    return unit == "张" && market != "BJ" ? eKindOption : eKindSecurity;
}

void COpSelectCodeWidget::rebuildCompletion()
{
    m_pModel->invalidate();
}

void COpSelectCodeWidget::fillCompletion(std::vector<std::pair<QString, QString>>& entries) const
{
    for (const auto& detail : CStockManager::instance()->instruments()) {
        if (!detail)
            continue;
        // Bonds trade in 张 as well; only the option kind is filtered that way.
        int kind = instrumentKind(detail->m_strExchangeId, detail->m_strUnit);
        if (kind == eKindOption && detail->m_strInstrumentName.find("购") == std::string::npos
            && detail->m_strInstrumentName.find("沽") == std::string::npos)
            kind = eKindSecurity;
        if (!(kind & m_nTradeType))
            continue;
        const QString key = sToQs(stockKey(detail->m_strExchangeId, detail->m_strInstrumentId));
        entries.emplace_back(QString("%1  %2").arg(key, sToQs(detail->m_strInstrumentName)), key);
    }
}

void COpSelectCodeWidget::chooseTyped(bool confirmed)
{
    const auto detail = CStockManager::instance()->getInstrumentDetail(m_pLineEdit->text().trimmed());
    if (!detail)
        return;
    const QString key = sToQs(stockKey(detail->m_strExchangeId, detail->m_strInstrumentId));
    // Leaving the field tells nothing new when the code is the one chosen last.
    if (!confirmed && key == m_strChosen) {
        if (m_pLineEdit->text() != key)
            setStockCode(key);
        return;
    }
    choose(key);
}

void COpSelectCodeWidget::choose(const QString& key)
{
    if (key.isEmpty())
        return;
    m_pLineEdit->setText(key);
    showName(key);
    m_strChosen = key;
    CEventDeliverer::deliverFromControl(this, eEventCodeChosen, m_nId, 0, key, nullptr);
}

void COpSelectCodeWidget::showName(const QString& key)
{
    QString name;
    if (auto detail = CStockManager::instance()->getInstrumentDetail(key))
        name = sToQs(detail->m_strInstrumentName);
    m_pNameLabel->setText(name);
    m_pNameLabel->adjustSize();
    const int x = m_pLineEdit->width() - m_pNameLabel->width() - 6;
    m_pNameLabel->move(qMax(m_pLineEdit->fontMetrics().horizontalAdvance(key) + 12, x),
                       (m_pLineEdit->height() - m_pNameLabel->height()) / 2);
}

void COpSelectCodeWidget::setStockCode(const QString& code)
{
    QString shown = code.trimmed();
    if (auto detail = CStockManager::instance()->getInstrumentDetail(shown))
        shown = sToQs(stockKey(detail->m_strExchangeId, detail->m_strInstrumentId));
    m_pLineEdit->setText(shown);
    showName(shown);
    m_strChosen = shown;
}

QString COpSelectCodeWidget::getStockCode() const
{
    const QString text = m_pLineEdit->text().trimmed();
    if (auto detail = CStockManager::instance()->getInstrumentDetail(text))
        return sToQs(stockKey(detail->m_strExchangeId, detail->m_strInstrumentId));
    return text;
}

void COpSelectCodeWidget::setStockCodeLineEditFlag(int flags)
{
    m_nFilterFlags = flags;
}

void COpSelectCodeWidget::setTradeType(int mask)
{
    if (mask == m_nTradeType)
        return;
    m_nTradeType = mask;
    rebuildCompletion();
}
