#include "shell/ShellPage.h"

#include "hostapi/CAppConfig.h"
#include "hostapi/CTradeFrameworkSource.h"
#include "hostapi/TradeInterfaceData.h"
#include "revolve/CRevolveTradeParamWidget.h"

#include <QMetaObject>

namespace {

const char* const kAccount = "2_10010001";

// The revolve list of the sample's stock account as the strategy dialog shows
// it after the user picked the account.
QWidget* positionsPage(QWidget* parent)
{
    auto* widget = new CRevolveTradeParamWidget(parent);
    widget->requestAccount(kAccount);
    widget->resize(760, 340);
    return widget;
}

// The same for client type 3, whose narrow list is filled by the refresh
// timer: the page runs one refresh at once so that the list is not empty on
// the first look. The profile's client type is back in place afterwards.
QWidget* clientType3Page(QWidget* parent)
{
    CAppConfig* config = CAppConfig::instance();
    const int previous = config->clientType();
    config->setClientType(3);
    auto* widget = new CRevolveTradeParamWidget(parent);
    config->setClientType(previous);
    widget->requestAccount(kAccount);
    QMetaObject::invokeMethod(widget, "slotTimeout");
    widget->resize(600, 340);
    return widget;
}

// The sample's stored revolve strategy, shown as the strategy dialog shows
// an existing one: its white list with the saved statuses.
QWidget* whiteListPage(QWidget* parent)
{
    auto* widget = new CRevolveTradeParamWidget(parent);
    widget->setIsCheckWhiteList(true);
    const auto stored = CTradeFrameworkSource::instance()->interfaces();
    if (!stored.empty()) {
        // A copy, so that looking at the page changes nothing in the store.
        widget->setParam(boost::shared_ptr<TradeInterfaceData>(new TradeInterfaceData(*stored.front())));
    }
    widget->resize(760, 340);
    return widget;
}

} // namespace

void addRevolvePages(std::vector<ShellPage>& pages)
{
    pages.push_back({"CRevolveTradeParamWidget", QString::fromUtf8("回转交易股票清单 (CRevolveTradeParamWidget)"),
                     positionsPage});
    pages.push_back({"CRevolveTradeParamWidget-clienttype3",
                     QString::fromUtf8("回转交易股票清单, 客户端类型 3 (CRevolveTradeParamWidget)"), clientType3Page});
    pages.push_back({"CRevolveTradeParamWidget-whitelist",
                     QString::fromUtf8("回转交易白名单 (CRevolveTradeParamWidget)"), whiteListPage});
}
