// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QToolButton;

// The host's dialog frame: a frameless dialog that paints its own border and
// title bar (title text, close button, dragging) and shows one content widget
// inside the frame.
class HOSTAPI_EXPORT CBaseDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CBaseDialog(QWidget* parent = nullptr);
    ~CBaseDialog() override;

    void setTitle(const QString& title);
    QString title() const;

    // Shows or hides the title bar's close button; it rejects the dialog.
    void setCloseEnabled(bool enabled);

    // Width of the border on every side and height of the title bar, in pixels.
    int frameWidth() const { return m_nFrameWidth; }
    int titleBarHeight() const { return m_nTitleBarHeight; }

    // The client area: inside the frame, below the title bar.
    QRect maskRect() const;

    // Makes `widget` the dialog's content, filling the client area. The dialog
    // owns it.
    void setInnerWidget(QWidget* widget);
    // Places `widget` with the given offsets from the dialog's edges; with
    // `fill` it follows the dialog's size. The dialog owns it.
    void setContentWidget(QWidget* widget, int left, int top, int right, int bottom, bool fill);
    QWidget* innerWidget() const { return m_pInner; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeChildren();

    int m_nFrameWidth = 1;
    int m_nTitleBarHeight = 30;
    QWidget* m_pTitleBar = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QToolButton* m_pCloseButton = nullptr;
    QPointer<QWidget> m_pInner;
    QMargins m_marginsInner;
    bool m_bFillInner = true;
    QPoint m_ptDragOffset;
    bool m_bDragging = false;
};
