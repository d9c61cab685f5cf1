#pragma once

#include "hostapi/CBaseWidget.h"
#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

#include <string>

class TradeInterfaceData;

// TODO(revolve): stock list, positions and refresh still to be built.
class STRATEGYTRADE_EXPORT CRevolveTradeParamWidget : public CBaseWidget
{
    Q_OBJECT

public:
    explicit CRevolveTradeParamWidget(QWidget* parent = nullptr);
    ~CRevolveTradeParamWidget() override;

    void setParam(boost::shared_ptr<TradeInterfaceData> record);
    void getParam(boost::shared_ptr<TradeInterfaceData> record);
    void setAccount(const std::string& account);
    void requestAccount(const std::string& account);
    void setIsCheckWhiteList(bool check);
    virtual void setEnabled(bool enabled);
    void setTableControlEnable(bool enabled);
    bool handleEvent(int type, int id, int value, QString text, void* data) override;
};
