// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QCompleter;
class QLabel;
class QLineEdit;
class CCodeCompletionModel;

// The host's instrument code field: a line with completion over the host's
// instruments (by code, stock key or name). Choosing an instrument, from the
// completion list (click, or Down and Return), by confirming a known code with
// Enter or by leaving the line on a known code other than the one shown
// before, delivers event 1085 to the owner with the instrument's stock key as
// text; the line then holds the key and the instrument's name is shown once
// beside it. The completion
// list is read from the host only when it is first asked for (a host that
// lists the whole market pays for it when the trader types, not with every
// panel that holds a code field).
class HOSTAPI_EXPORT COpSelectCodeWidget : public QWidget
{
    Q_OBJECT

public:
    // Instrument kinds of the trade-type mask (the host's trader-type values).
    enum EInstrumentKind {
        eKindSecurity = 0x1, // stocks, funds, bonds and indexes of SH, SZ and BJ
        eKindFutures = 0x2,
        eKindOption = 0x20,  // exchange-traded options
    };

    COpSelectCodeWidget(int id, QWidget* parent = nullptr);
    ~COpSelectCodeWidget() override;

    int controlId() const { return m_nId; }

    // Shows `code` (a stock key or any form the stock manager accepts) with the
    // instrument's name; no event is delivered.
    void setStockCode(const QString& code);
    // The stock key of the instrument shown, or the text as typed when the host
    // does not know it.
    QString getStockCode() const;

    // The host's filter flags of the code line (kept for the host; the
    // stand-in completes codes and names whatever they are).
    void setStockCodeLineEditFlag(int flags);
    int stockCodeLineEditFlag() const { return m_nFilterFlags; }
    // Which instrument kinds the completion offers, as a mask of EInstrumentKind.
    void setTradeType(int mask);
    int tradeType() const { return m_nTradeType; }

    // The kind of an instrument for the mask above.
    static int instrumentKind(const std::string& market, const std::string& unit);

    // The code line, for tests and tools.
    QLineEdit* lineEdit() const { return m_pLineEdit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Drops the completion list; it is read again from the host when the
    // completer next asks for it.
    void rebuildCompletion();
    // The entries the completion offers: text "key  name" and the key.
    void fillCompletion(std::vector<std::pair<QString, QString>>& entries) const;
    void choose(const QString& key);
    // The typed text as a choice, when the host knows it: always when the
    // trader confirmed it, else only when it differs from the last choice.
    void chooseTyped(bool confirmed);
    void showName(const QString& key);

    int m_nId;
    int m_nFilterFlags = 0;
    int m_nTradeType = 0xF3FFFF;
    // The key last chosen or set, so that leaving the line unchanged is quiet.
    QString m_strChosen;
    QLineEdit* m_pLineEdit;
    QLabel* m_pNameLabel;
    QCompleter* m_pCompleter;
    CCodeCompletionModel* m_pModel;
};
