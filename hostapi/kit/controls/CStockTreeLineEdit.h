// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QWidget>

class QCompleter;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The host's instrument picker: a code line with completion over the host's
// instruments (code, stock key or name) and a drop-down tree of them by
// market. The current stock is a stock key ("SH000300"). When the trader picks
// an instrument it delivers event 99 with id 0 and the stock key as text;
// setCurrentStock from code is silent.
class HOSTAPI_EXPORT CStockTreeLineEdit : public QWidget
{
    Q_OBJECT

public:
    // `lineType` is the host's style of the line (1: the plain field of
    // settings panels); the stand-in has one look.
    CStockTreeLineEdit(int lineType, QWidget* parent = nullptr);
    ~CStockTreeLineEdit() override;

    // Shows `code`: a known instrument (any form the stock manager accepts)
    // as its stock key with its name, anything else as given.
    void setCurrentStock(const QString& code);
    // The stock key of the instrument shown, or the text as typed when the
    // host does not know it.
    QString getCurrentStock() const;

    int lineType() const { return m_nLineType; }
    // The parts, for tests and tools.
    QLineEdit* lineEdit() const { return m_pLineEdit; }
    QTreeWidget* tree() const { return m_pTree; }

    // Opens the drop-down tree under the line.
    void showTree();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void choose(const QString& key);
    void showName();

    int m_nLineType;
    QLineEdit* m_pLineEdit;
    QLabel* m_pNameLabel;
    QToolButton* m_pDropButton;
    QCompleter* m_pCompleter;
    QStandardItemModel* m_pModel;
    QTreeWidget* m_pTree;
};
