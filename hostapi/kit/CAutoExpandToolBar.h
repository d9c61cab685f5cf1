// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>
#include <QWidget>

#include <vector>

// The kit's tool bar: widgets and separators in a row on a themed background.
// When the bar is narrower than its items it grows into further lines instead
// of cutting them off (it reports its height for a width). Hidden items take
// no room; showing or hiding one lays the bar out again.
class HOSTAPI_EXPORT CAutoExpandToolBar : public QWidget
{
    Q_OBJECT

public:
    // `backgroundKey` is a theme image drawn over the bar's colour. The kit
    // values: left and right margin, spacing between items, top and bottom
    // margin, and the bar's height (-1: as high as its items need).
    CAutoExpandToolBar(const QString& backgroundKey, int leftMargin, int spacing, int verticalMargin,
                       int rightMargin, int height, QWidget* parent = nullptr);
    ~CAutoExpandToolBar() override;

    // Appends a widget; the bar becomes its parent. It keeps its own size.
    void addWidget(QWidget* widget);
    // Appends a thin vertical line between item groups.
    void addSeparator();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QWidget* widget = nullptr; // null for a separator
        int separatorX = 0;
        int separatorY = 0;
        int separatorHeight = 0;
        bool separatorShown = false;
    };

    // Lays the items out for `width` (placing them when `apply`); returns the
    // height needed.
    int doLayout(int width, bool apply);
    int lineHeight() const;
    void relayout();

    QString m_strBackgroundKey;
    int m_nLeftMargin;
    int m_nSpacing;
    int m_nVerticalMargin;
    int m_nRightMargin;
    int m_nFixedHeight;
    std::vector<Item> m_vecItems;
};
