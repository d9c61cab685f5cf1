#pragma once

#include "gridparam/CGridParamEditorBase.h"
#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

class CFromulaExpandData;

// TODO(grid editors): rows, mapping and events still to be built.
class STRATEGYTRADE_EXPORT CRatioGridTradeParamWidget : public CGridParamEditorBase
{
    Q_OBJECT

public:
    explicit CRatioGridTradeParamWidget(QWidget* parent = nullptr);
    ~CRatioGridTradeParamWidget() override;

    void setParam(const boost::shared_ptr<CFromulaExpandData>& data);
    void getParam(boost::shared_ptr<CFromulaExpandData>& data);
    void setPriceType(QString code);
    bool handleEvent(int type, int id, int value, QString text, void* data) override;
};
