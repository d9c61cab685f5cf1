#include "gridparam/CEnhanceGridTradeParamWidget.h"

CEnhanceGridTradeParamWidget::CEnhanceGridTradeParamWidget(QWidget* parent)
    : CGridParamEditorBase("enhance_grid_trade_param_widget", parent, 110)
{
    setFixedSize(800, 250);
}

CEnhanceGridTradeParamWidget::~CEnhanceGridTradeParamWidget() = default;

void CEnhanceGridTradeParamWidget::setParam(const boost::shared_ptr<CFromulaExpandData>&) {}
void CEnhanceGridTradeParamWidget::getParam(boost::shared_ptr<CFromulaExpandData>&) {}
void CEnhanceGridTradeParamWidget::setPriceType(QString) {}
void CEnhanceGridTradeParamWidget::adjustFormulaType(QString) {}
bool CEnhanceGridTradeParamWidget::handleEvent(int type, int id, int value, QString text, void* data)
{
    return CGridParamEditorBase::handleEvent(type, id, value, text, data);
}
