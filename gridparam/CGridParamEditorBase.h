// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CBaseWidget.h"
#include "hostapi/support/Utf8Text.h"
#include "strategytrade/StrategyTradeExport.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <boost/shared_ptr.hpp>

#include <array>
#include <map>
#include <utility>
#include <vector>

class CFromulaExpandData;
class CMultiParamsTable;
class CWidgetList;

// What the four grid editors have in common: a caption row with three section
// captions over three parameter tables side by side (base, buy, sell), the map
// of the rows that hold prices, and setStock, which applies an instrument's
// tick and precision to those rows. Each editor adds its own rows and mapping.
//
// The operations its callers use on every editor alike (the strategy setting
// dialog holds the shown one as this base): adjustFormulaType(strategy name),
// setPriceType(main code), setParam(set), in that order, and getParam(set).
class STRATEGYTRADE_EXPORT CGridParamEditorBase : public CBaseWidget
{
    Q_OBJECT

public:
    ~CGridParamEditorBase() override;

    // Fills the cells from the set's fields that are set. A null set does nothing.
    virtual void setParam(const boost::shared_ptr<CFromulaExpandData>& data) = 0;
    // Writes every cell into the set. A null set does nothing.
    virtual void getParam(boost::shared_ptr<CFromulaExpandData>& data) = 0;
    // Applies the exchange's tick (and, per editor, units) of instrument `code`.
    virtual void setPriceType(QString code) = 0;
    // Adapts the rows to the strategy of that name; editors that serve one
    // strategy only leave it alone.
    virtual void adjustFormulaType(QString name);

    // Applies the price tick and precision of instrument `code` (any form the
    // stock manager accepts) to the price rows and shows their values at the
    // new precision, without opening cell editors. Does nothing when the tick
    // is the one applied last.
    void setStock(const QString& code);

signals:
    // A cell of the editor was set, by the trader or from code (setParam,
    // setPriceType, a unit or direction change). A burst of sets emits once
    // per cell; readers that recompute from getParam coalesce them.
    void sigParamChanged();

public:
    // The price rows: item id to (row index, table).
    const std::map<int, std::pair<int, CMultiParamsTable*>>& priceRows() const { return m_mapPriceRows; }
    double priceTick() const { return m_dPriceTick; }

protected:
    CGridParamEditorBase(const QString& objectName, QWidget* parent, int labelColumnWidth);

    // The caption row over the base, buy and sell tables: "基础", then the two
    // sides' captions in the rise and the fall colour. Fixed height 21, the
    // captions 80 x 20 with `gap` pixels between a caption (with its help
    // button) and the next; a caption whose entry of `helpButtonIds` is 0 or
    // more has a help button of that id beside it.
    CWidgetList* createCaptionRow(const QString& buyCaption, const QString& sellCaption, int gap,
                                  const std::array<int, 3>& helpButtonIds = {-1, -1, -1});
    // A table of the editor's table row, 220 pixels wide.
    CMultiParamsTable* createTable(QWidget* parent);
    // The table row of fixed `height`: base, buy and sell tables 10 pixels apart.
    CWidgetList* createTableRow(int height);
    // Gives the three tables, their rows added, rows 25 pixels high, the label
    // column at the editor's width and the height that shows all their rows;
    // then stacks the caption row and the table row and installs them as
    // content.
    void installLayout(CWidgetList* captionRow, CWidgetList* tableRow);

    // Runs at the end of a setStock that changed m_dPriceTick, for rows
    // whose tick or bounds do not simply follow the price tick.
    virtual void priceTickApplied();

    // Sets every row of `table` to `height` and its label column to the
    // editor's label width.
    virtual void setTableRowHeight(CMultiParamsTable* table, int height);

    void addPriceRow(int id, int row, CMultiParamsTable* table);
    // Appends a real price cell (0 to 1,000,000, step 0.01, value 0) and enters
    // it into the price rows. Returns its row index.
    int addPriceCell(CMultiParamsTable* table, int id, const QString& label, const QString& unit);

    // The four leading rows of a side table: base price, limit price (both
    // price rows), the order volume in `volumeUnit` from `lot` in steps of
    // `lot`, and the order count.
    struct SideRows {
        int basePrice;
        int limitPrice;
        int volume;
        int count;
    };
    void addSideRows(CMultiParamsTable* table, const SideRows& ids, const QString& limitLabel,
                     const QString& volumeUnit, int lot);

    // The base table's rows of the stock and futures grids from "结束前仓位复原"
    // on, in this order: the two restore choices (yes/no, selected at
    // `beforeEndDefault`; the restore price types at "最新价"), the grid
    // spacing where the editor keeps it in the base table (id -1: it does
    // not), the restore time, the order count deviation, and the close-first
    // choice, hidden until an option grid shows it, where the editor has one
    // (id -1: none).
    struct RestoreRows {
        int beforeEnd;
        int beforeEndDefault;
        int priceType;
        int gridSpacing;
        int time;
        int maxCountDeviation;
        int closeFirst;
    };
    void addRestoreRows(const RestoreRows& ids);
    // The restore time row "仓位复原时间", 14:50 until set.
    static void addRestoreTimeRow(CMultiParamsTable* table, int id);

    // Gives a numeric row a new unit text and tick and stores its value again,
    // so that the value is rounded to the new precision.
    static void retick(CMultiParamsTable* table, int id, const QString& unit, double tick);
    // Sets a numeric row, or selects a drop-down entry by its data, only when
    // the stored value is set (0 or more).
    static void setNumberIfSet(CMultiParamsTable* table, int id, double value);
    static void setComboIfSet(CMultiParamsTable* table, int id, int data);
    // Appends the "-" filler rows with ids -1, -2, ... down to -count.
    static void addFillerRows(CMultiParamsTable* table, int count);

    // The restore-price lists and the yes/no list of the stock grids.
    static QStringList priceTypeTexts();
    static QVariantList priceTypeCodes();
    static QStringList optionOrderTypeTexts();
    static QVariantList optionOrderTypeCodes();
    static QStringList yesNoTexts();
    static QVariantList yesNoData();

    // Selects a yes/no row from a stored "是"/"否" text: "是" selects yes, any
    // other non-empty text no, an empty text leaves the row.
    static void setYesNo(CMultiParamsTable* table, int id, const QString& text);

    static constexpr double kMaxValue = 1000000;
    static constexpr Qt::Alignment kComboAlignment = Qt::AlignRight | Qt::AlignVCenter;
    static QString yuan() { return hostkit::u("元"); }

    CMultiParamsTable* m_pBuyTable = nullptr;
    CMultiParamsTable* m_pSellTable = nullptr;
    CMultiParamsTable* m_pBaseTable = nullptr;
    std::map<int, std::pair<int, CMultiParamsTable*>> m_mapPriceRows;
    double m_dPriceTick = 0.01;

private:
    int m_nLabelColumnWidth;
};
