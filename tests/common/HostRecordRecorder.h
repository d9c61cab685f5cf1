// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/events/CHostEventBus.h"
#include "hostapi/events/CStrategyRecordEvent.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"

#include <QStringList>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace testhost {

// Records what reaches the host as event 3197 (a finished strategy trade) while
// it lives: id, value, text and the record, read as the shell reads it
// (CStrategyRecordEvent::take, a copy of the shared pointer that is valid only
// during the delivery).
class HostRecordRecorder
{
public:
    HostRecordRecorder()
    {
        m_nHandle = CHostEventBus::instance()->addListener(
            [this](int type, int id, int value, const QString& text, void* data) {
                CStrategyRecordEvent handed;
                if (!handed.take(type, id, value, text, data))
                    return false;
                ids.push_back(id);
                values.push_back(value);
                texts.push_back(text);
                if (handed.m_eKind == CStrategyRecordEvent::eStrategyRecord)
                    strategies.push_back(handed.m_pStrategy);
                else
                    frameworks.push_back(handed.m_pFramework);
                return true;
            });
    }
    ~HostRecordRecorder() { CHostEventBus::instance()->removeListener(m_nHandle); }
    HostRecordRecorder(const HostRecordRecorder&) = delete;
    HostRecordRecorder& operator=(const HostRecordRecorder&) = delete;

    std::vector<int> ids;
    std::vector<int> values;
    QStringList texts;
    std::vector<boost::shared_ptr<CTradeStrategyData>> strategies;
    std::vector<boost::shared_ptr<TradeInterfaceData>> frameworks;

private:
    int m_nHandle;
};

} // namespace testhost
