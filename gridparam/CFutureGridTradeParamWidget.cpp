#include "gridparam/CFutureGridTradeParamWidget.h"

CFutureGridTradeParamWidget::CFutureGridTradeParamWidget(QWidget* parent)
    : CGridParamEditorBase("future_grid_trade_param_widget", parent, 110)
{
    setFixedSize(800, 250);
}

CFutureGridTradeParamWidget::~CFutureGridTradeParamWidget() = default;

void CFutureGridTradeParamWidget::setParam(const boost::shared_ptr<CFromulaExpandData>&) {}
void CFutureGridTradeParamWidget::getParam(boost::shared_ptr<CFromulaExpandData>&) {}
void CFutureGridTradeParamWidget::setPriceType(QString) {}
void CFutureGridTradeParamWidget::adjustFormulaType(QString) {}
void CFutureGridTradeParamWidget::setTradeType(int) {}
