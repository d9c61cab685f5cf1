#pragma once

#include "gridparam/CGridParamEditorBase.h"
#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

class CFromulaExpandData;

// TODO(grid editors): rows, mapping and events still to be built.
class STRATEGYTRADE_EXPORT CEnhanceGridTradeParamWidget : public CGridParamEditorBase
{
    Q_OBJECT

public:
    explicit CEnhanceGridTradeParamWidget(QWidget* parent = nullptr);
    ~CEnhanceGridTradeParamWidget() override;

    void setParam(const boost::shared_ptr<CFromulaExpandData>& data);
    void getParam(boost::shared_ptr<CFromulaExpandData>& data);
    void setPriceType(QString code);
    void adjustFormulaType(QString name);
    bool handleEvent(int type, int id, int value, QString text, void* data) override;
};
