#include "revolve/CRevolveTradeParamWidget.h"

CRevolveTradeParamWidget::CRevolveTradeParamWidget(QWidget* parent)
    : CBaseWidget("revolve_trade_param_widget", false, parent)
{
}

CRevolveTradeParamWidget::~CRevolveTradeParamWidget() = default;

void CRevolveTradeParamWidget::setParam(boost::shared_ptr<TradeInterfaceData>) {}
void CRevolveTradeParamWidget::getParam(boost::shared_ptr<TradeInterfaceData>) {}
void CRevolveTradeParamWidget::setAccount(const std::string&) {}
void CRevolveTradeParamWidget::requestAccount(const std::string&) {}
void CRevolveTradeParamWidget::setIsCheckWhiteList(bool) {}
void CRevolveTradeParamWidget::setEnabled(bool enabled) { QWidget::setEnabled(enabled); }
void CRevolveTradeParamWidget::setTableControlEnable(bool) {}

bool CRevolveTradeParamWidget::handleEvent(int type, int id, int value, QString text, void* data)
{
    return CBaseWidget::handleEvent(type, id, value, text, data);
}
