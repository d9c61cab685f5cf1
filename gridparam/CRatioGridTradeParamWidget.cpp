#include "gridparam/CRatioGridTradeParamWidget.h"

CRatioGridTradeParamWidget::CRatioGridTradeParamWidget(QWidget* parent)
    : CGridParamEditorBase("ratio_grid_trade_param_widget", parent, 120)
{
    setFixedSize(750, 370);
}

CRatioGridTradeParamWidget::~CRatioGridTradeParamWidget() = default;

void CRatioGridTradeParamWidget::setParam(const boost::shared_ptr<CFromulaExpandData>&) {}
void CRatioGridTradeParamWidget::getParam(boost::shared_ptr<CFromulaExpandData>&) {}
void CRatioGridTradeParamWidget::setPriceType(QString) {}

bool CRatioGridTradeParamWidget::handleEvent(int type, int id, int value, QString text, void* data)
{
    return CGridParamEditorBase::handleEvent(type, id, value, text, data);
}
