// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QColor>
#include <QWidget>

// The kit's text label: one text drawn with Qt text flags (alignment, word
// wrap), a theme font, text colour and optional background, and a minimum line
// height for wrapped paragraphs.
class HOSTAPI_EXPORT CSimpleTextWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CSimpleTextWidget(const QString& text, QWidget* parent = nullptr);
    // `selectable` is the host's flag for copyable labels (unused here).
    // `style` picks the alignment: -1 centred, 3 right-aligned, any other value
    // left-aligned, all vertically centred.
    CSimpleTextWidget(bool selectable, int style, const QString& text, QWidget* parent = nullptr);
    ~CSimpleTextWidget() override;

    void setText(const QString& text);
    QString text() const { return m_strText; }

    // Qt::AlignmentFlag and Qt::TextFlag bits, e.g. Qt::TextWordWrap | Qt::AlignLeft.
    void setTextFlags(int flags);
    int textFlags() const { return m_nFlags; }

    void setFontKey(const QString& key);
    void setTextColorKey(const QString& key);
    void setBackgroundColorKey(const QString& key);
    void setTextColor(const QColor& color);
    // Minimum distance between the baselines of wrapped lines, in pixels.
    void setLineHeight(int pixels);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Line {
        QString text;
        int width;
    };
    QVector<Line> layoutLines(int width) const;
    int lineStep() const;

    QString m_strText;
    int m_nFlags;
    int m_nLineHeight = 0;
    QColor m_clrText;
    QColor m_clrBackground;
    // Layouts ask for the size many times while a dialog is built; measuring
    // the text each time cost more than the label itself.
    mutable QSize m_sizeHint;
};
