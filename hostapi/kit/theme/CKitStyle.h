// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QColor>
#include <QPixmap>
#include <QProxyStyle>

// The kit's look, drawn by a style instead of a style sheet: rounded boxes of
// the theme's colours for edits, drop-downs, buttons and check marks, flat
// table headers, slim scroll bars and tabs. Qt's style-sheet engine matches
// its rules for every widget it polishes and keeps a rule cache per widget,
// which made a list of thousands of row check boxes cost several times a
// plain one; this style answers from a few colours read once from the theme.
//
// Buttons pick their face from the dynamic property "kitStyle": "normal"
// (the gold action face), "nonormal" (outlined), "icon" (flat) and "close"
// (flat, red under the mouse); any other value gives the neutral face.
// Everything the kit does not restyle is drawn by Fusion.
class HOSTAPI_EXPORT CKitStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CKitStyle();
    ~CKitStyle() override;

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    enum EButtonFace { eFaceNeutral, eFaceNormal, eFaceOutlined, eFaceIcon, eFaceClose };
    struct Box {
        QColor background; // invalid: none
        QColor border;     // invalid: none
    };

    static EButtonFace buttonFace(const QWidget* widget);
    Box buttonBox(EButtonFace face, QStyle::State state) const;
    QColor buttonTextColor(EButtonFace face, QStyle::State state) const;
    Box fieldBox(const QStyleOption* option, bool hoverBorder) const;
    // A rounded 1-pixel box; radius 0 gives square corners.
    static void drawBox(QPainter* painter, const QRect& rect, const Box& box, qreal radius);
    void drawCheckIndicator(QPainter* painter, const QStyleOption* option) const;
    void paintCheckIndicator(QPainter* painter, const QPoint& at, bool checked, bool enabled) const;
    void drawRadioIndicator(QPainter* painter, const QStyleOption* option) const;

    QColor m_clrText;
    QColor m_clrDisabledText;
    QColor m_clrField;
    QColor m_clrGrid;
    QColor m_clrFrame;
    QColor m_clrAccent;
    QColor m_clrSelection;
    QColor m_clrButton;
    QColor m_clrButtonHover;
    QColor m_clrLabel;
    QColor m_clrLabelText;
    QColor m_clrMenu;
    QPixmap m_pixCheck;
    QPixmap m_pixArrow;
    QPixmap m_pixArrowDisabled;
    // The check mark in its four looks (checked + 2 * enabled), made on first use.
    mutable QPixmap m_pixIndicators[4];
};
