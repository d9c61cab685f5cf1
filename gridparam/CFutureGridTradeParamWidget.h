#pragma once

#include "gridparam/CGridParamEditorBase.h"
#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

class CFromulaExpandData;

// TODO(grid editors): rows, mapping and events still to be built.
class STRATEGYTRADE_EXPORT CFutureGridTradeParamWidget : public CGridParamEditorBase
{
    Q_OBJECT

public:
    explicit CFutureGridTradeParamWidget(QWidget* parent = nullptr);
    ~CFutureGridTradeParamWidget() override;

    void setParam(const boost::shared_ptr<CFromulaExpandData>& data);
    void getParam(boost::shared_ptr<CFromulaExpandData>& data);
    void setPriceType(QString code);
    void adjustFormulaType(QString name);
    // Renames the limit-price rows for the trade direction (0 long, else short).
    void setTradeType(int direction);
};
