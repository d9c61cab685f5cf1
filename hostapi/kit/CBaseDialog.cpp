// SPDX-License-Identifier: MIT
#include "hostapi/kit/CBaseDialog.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

CBaseDialog::CBaseDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    CUiResource* theme = CUiResource::instance();

    m_pTitleBar = new QWidget(this);
    m_pTitleBar->setObjectName("dialog_title_bar");
    m_pTitleLabel = new QLabel(m_pTitleBar);
    m_pTitleLabel->setFont(theme->getFont("fnt_dialog_title"));
    QPalette titlePalette = m_pTitleLabel->palette();
    titlePalette.setColor(QPalette::WindowText, theme->getColor("clr_common_dlg_title"));
    m_pTitleLabel->setPalette(titlePalette);
    m_pCloseButton = new QToolButton(m_pTitleBar);
    m_pCloseButton->setObjectName("dialog_close_button");
    m_pCloseButton->setIcon(theme->getIcon("img_btn_dialog_close"));
    m_pCloseButton->setAutoRaise(true);
    m_pCloseButton->setFixedSize(24, 24);
    m_pCloseButton->setFocusPolicy(Qt::NoFocus);
    // Flat, red under the mouse (the kit style's "close" face).
    m_pCloseButton->setProperty("kitStyle", QString::fromLatin1("close"));
    // Starts hidden, so a dialog has no close button until setCloseEnabled(true) is called.
    m_pCloseButton->hide();

    connect(m_pCloseButton, &QToolButton::clicked, this, &QDialog::reject);

    auto* titleLayout = new QHBoxLayout(m_pTitleBar);
    titleLayout->setContentsMargins(12, 0, 4, 0);
    titleLayout->addWidget(m_pTitleLabel, 1);
    titleLayout->addWidget(m_pCloseButton, 0, Qt::AlignVCenter);
    m_pTitleBar->installEventFilter(this);
    m_pTitleLabel->installEventFilter(this);
}

CBaseDialog::~CBaseDialog() = default;

void CBaseDialog::setTitle(const QString& title)
{
    m_pTitleLabel->setText(title);
    setWindowTitle(title);
}

QString CBaseDialog::title() const
{
    return m_pTitleLabel->text();
}

void CBaseDialog::setCloseEnabled(bool enabled)
{
    m_pCloseButton->setVisible(enabled);
    m_pCloseButton->setEnabled(enabled);
}

// With the default frame of 1 and title bar of 30, a 400x300 dialog gives x 1, y 31, width 398 and
// height 268.
QRect CBaseDialog::maskRect() const
{
    const int m = m_nFrameWidth;
    return QRect(m, m_nTitleBarHeight + m, width() - 2 * m, height() - m_nTitleBarHeight - 2 * m);
}

void CBaseDialog::setInnerWidget(QWidget* widget)
{
    const int m = m_nFrameWidth;
    setContentWidget(widget, m, m_nTitleBarHeight + m, m, m, true);
}

void CBaseDialog::setContentWidget(QWidget* widget, int left, int top, int right, int bottom, bool fill)
{
    // The former content is only hidden: it stays a child of the dialog and can be set again. Null
    // content leaves the frame empty.
    if (m_pInner && m_pInner != widget)
        m_pInner->hide();
    m_pInner = widget;
    m_marginsInner = QMargins(left, top, right, bottom);
    m_bFillInner = fill;
    if (!widget)
        return;
    if (widget->parentWidget() != this)
        widget->setParent(this);
    // setParent() hides a widget, hence the show() below; placing it first keeps it from appearing
    // at its old geometry.
    placeChildren();
    widget->show();
}

void CBaseDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeChildren();
}

void CBaseDialog::placeChildren()
{
    const int m = m_nFrameWidth;
    m_pTitleBar->setGeometry(m, m, width() - 2 * m, m_nTitleBarHeight);
    if (!m_pInner)
        return;
    // Without fill the widget keeps its own size, and the right and bottom margins have no effect.
    if (m_bFillInner)
        m_pInner->setGeometry(rect().marginsRemoved(m_marginsInner));
    else
        m_pInner->move(m_marginsInner.left(), m_marginsInner.top());
}

void CBaseDialog::paintEvent(QPaintEvent*)
{
    CUiResource* theme = CUiResource::instance();
    QPainter painter(this);
    painter.fillRect(rect(), theme->getColor("clr_global_panel_bg"));
    const int m = m_nFrameWidth;
    painter.fillRect(QRect(m, m, width() - 2 * m, m_nTitleBarHeight), theme->getColor("clr_dialog_titlebar"));
    painter.setPen(QPen(theme->getColor("clr_dialog_frame"), m));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the rectangle is inset by half the pen width: for a frame
    // of 1 it runs from 0.5 to width() - 0.5, and the stroke covers just the outermost pixel.
    painter.drawRect(QRectF(m / 2.0, m / 2.0, width() - m, height() - m));
}

bool CBaseDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Dragging the title bar moves the dialog, as a native frame would.
    // Every other event the filter sees (paint, enter, resize, ...) is no
    // mouse event, so the cast waits until the type says it is one.
    if (watched == m_pTitleBar || watched == m_pTitleLabel) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_bDragging = true;
                // The grab point relative to the frame stays fixed during a drag. A press at (510,
                // 210) on a dialog at (500, 200) stores (10, 10); moving the mouse to (600, 300)
                // then puts the dialog at (590, 290).
                m_ptDragOffset = mouse->globalPos() - frameGeometry().topLeft();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_bDragging && (mouse->buttons() & Qt::LeftButton))
                move(mouse->globalPos() - m_ptDragOffset);
            break;
        }
        case QEvent::MouseButtonRelease:
            m_bDragging = false;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
