// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// Keeps a dialog centred on a window, inside the screen's available area
// (CScreenArea): now, and again each time the dialog's
// size changes (the strategy setting dialog takes the height of the chosen
// strategy's view), until the trader moves it elsewhere. The dialog is
// frameless, so Qt's own placement on the parent does not apply. Lives as a
// child of the dialog.
class CCentredPlacement : public QObject
{
    Q_OBJECT

public:
    CCentredPlacement(QWidget* dialog, const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centre();

    QWidget* m_pDialog;
    const QWidget* m_pWindow;
    QPoint m_ptPlaced;
};
