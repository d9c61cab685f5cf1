// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CEventWidgetT.h"
#include "hostapi/kit/theme/CUiResourceChangeHandler.h"
#include "hostapi/support/HostApiExport.h"

#include <QPointer>
#include <QWidget>

// Base of every module panel: a widget that owns the kit controls inside it
// (they deliver their events to its handleEvent) and shows one content widget,
// usually its top CWidgetList.
class HOSTAPI_EXPORT CBaseWidget : public CEventWidgetT<QWidget>, public CUiResourceChangeHandler
{
    Q_OBJECT

public:
    // `opaque` fills the widget with the panel colour; otherwise it is
    // transparent and shows what lies behind it.
    CBaseWidget(const QString& objectName, bool opaque = false, QWidget* parent = nullptr);
    ~CBaseWidget() override;

    // Makes `content` the widget's content: re-parented to this widget and placed
    // at (x, y); with `fill` it follows the widget's size. The widget owns it.
    void setContentWidget(QWidget* content, int x, int y, bool fill);
    QWidget* contentWidget() const { return m_pContent; }

    // The content's size plus its offset, so that layouts can place the panel.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeContent();

    QPointer<QWidget> m_pContent;
    int m_nContentX = 0;
    int m_nContentY = 0;
    bool m_bFillContent = true;
    bool m_bOpaque = false;
};
