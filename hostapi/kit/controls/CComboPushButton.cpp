// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CComboPushButton.h"

#include "hostapi/events/CEventDeliverer.h"
#include "hostapi/kit/theme/CUiResource.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

CComboPushButton::CComboPushButton(int id, const QString& imageKey, int textInset, int arrowWidth, int corner,
                                   int fontSize, bool checkable, QWidget* parent)
    : QPushButton(parent)
    , m_nId(id)
    , m_nTextInset(textInset)
    , m_nArrowWidth(arrowWidth)
    , m_pMenu(new QMenu(this))
{
    Q_UNUSED(imageKey);
    Q_UNUSED(corner);
    Q_UNUSED(fontSize);
    setCheckable(checkable);
    setProperty("kitStyle", QString::fromLatin1("nonormal"));
    CUiResource::instance()->applyFont(this, "fnt_default_normal_fix");
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    m_pMenu->setObjectName("combo_push_button_menu");

    // Only opens the list; the click itself delivers nothing to the owner.
    connect(this, &QPushButton::clicked, this, &CComboPushButton::openMenu);
}

CComboPushButton::~CComboPushButton() = default;

void CComboPushButton::addEntry(int id, const QString& text, bool current, bool enabled)
{
    m_vecEntries.push_back({id, text, enabled});
    // The first entry becomes current even without the flag, and even when disabled, so a filled
    // button has a text to show.
    if (current || m_nCurrent < 0)
        m_nCurrent = static_cast<int>(m_vecEntries.size()) - 1;
    // The size hint depends on the widest entry, so the layout has to ask again.
    updateGeometry();
    update();
}

QString CComboPushButton::entryText(int index) const
{
    return index >= 0 && index < entryCount() ? m_vecEntries[static_cast<size_t>(index)].text : QString();
}

int CComboPushButton::entryId(int index) const
{
    return index >= 0 && index < entryCount() ? m_vecEntries[static_cast<size_t>(index)].id : -1;
}

// The first match wins, so ids should be unique within one button.
int CComboPushButton::indexOf(int id) const
{
    for (int index = 0; index < entryCount(); ++index) {
        if (m_vecEntries[static_cast<size_t>(index)].id == id)
            return index;
    }
    return -1;
}

void CComboPushButton::setCurrentEntry(int id)
{
    const int index = indexOf(id);
    if (index < 0 || index == m_nCurrent)
        return;
    m_nCurrent = index;
    update();
}

int CComboPushButton::currentEntryId() const
{
    return entryId(m_nCurrent);
}

void CComboPushButton::chooseEntry(int id)
{
    const int index = indexOf(id);
    if (index < 0 || !m_vecEntries[static_cast<size_t>(index)].enabled)
        return;
    // Set before the delivery, so a handler that reads currentIndex() already sees the new entry.
    m_nCurrent = index;
    update();
    CEventDeliverer::deliverFromControl(this, eEventButtonClicked, id, index, m_vecEntries[static_cast<size_t>(index)].text,
                                        nullptr);
}

void CComboPushButton::openMenu()
{
    // clear() deletes the actions the menu owns and their connections with them, so old picks
    // cannot fire after a rebuild.
    m_pMenu->clear();
    for (int index = 0; index < entryCount(); ++index) {
        const Entry& entry = m_vecEntries[static_cast<size_t>(index)];
        QAction* action = m_pMenu->addAction(entry.text);
        action->setCheckable(true);
        action->setChecked(index == m_nCurrent);
        action->setEnabled(entry.enabled);
        // Copied because the lambda runs after this loop's reference is gone.
        const int id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { chooseEntry(id); });
    }
    m_pMenu->setMinimumWidth(width());
    m_pMenu->popup(mapToGlobal(QPoint(0, height())));
}

QSize CComboPushButton::sizeHint() const
{
    int widest = 0;
    for (const Entry& entry : m_vecEntries)
        widest = std::max(widest, fontMetrics().horizontalAdvance(entry.text));
    // With inset 8, a widest text of 40 and an arrow part of 16, the hint is 64 x 22.
    return QSize(m_nTextInset + widest + m_nArrowWidth, 22);
}

void CComboPushButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws only the face; text and arrow are painted below at their own insets.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect textRect = rect().adjusted(m_nTextInset, 0, -m_nArrowWidth, 0);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, entryText(m_nCurrent));

    const QRect arrowRect(width() - m_nArrowWidth, 0, m_nArrowWidth, height());
    const QPointF centre = QRectF(arrowRect).center();
    // A triangle 8 wide and 5 high, pointing down: in a 100 wide button with a 16 wide arrow part
    // it spans x 88 to 96.
    QPainterPath arrow;
    arrow.moveTo(centre.x() - 4, centre.y() - 2);
    arrow.lineTo(centre.x() + 4, centre.y() - 2);
    arrow.lineTo(centre.x(), centre.y() + 3);
    arrow.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(arrow, CUiResource::instance()->getColor("clr_text_normal"));
}
