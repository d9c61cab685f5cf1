// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/events/CHostEventBus.h"
#include "hostapi/kit/CBaseWidget.h"
#include "hostapi/kit/CCommonDialog.h"

#include <QString>

#include <vector>

// One event as a deliverer saw it.
struct RecordedEvent {
    int type;
    int id;
    int value;
    QString text;
    void* data;
};

// A panel that records every event delivered to it and consumes those whose
// type is in `consumedTypes` (none by default).
class RecordingWidget : public CBaseWidget
{
public:
    explicit RecordingWidget(QWidget* parent = nullptr, std::vector<int> consumedTypes = {})
        : CBaseWidget("recording_widget", false, parent)
        , m_vecConsumed(std::move(consumedTypes))
    {
    }

    bool handleEvent(int type, int id, int value, QString text, void* data) override
    {
        events.push_back({type, id, value, text, data});
        for (int consumed : m_vecConsumed) {
            if (consumed == type)
                return true;
        }
        return false;
    }

    std::vector<RecordedEvent> events;

private:
    std::vector<int> m_vecConsumed;
};

// Listens on the host event bus for the lifetime of the object.
class HostBusRecorder
{
public:
    HostBusRecorder()
    {
        m_nHandle = CHostEventBus::instance()->addListener(
            [this](int type, int id, int value, const QString& text, void* data) {
                events.push_back({type, id, value, text, data});
                return true;
            });
    }
    ~HostBusRecorder() { CHostEventBus::instance()->removeListener(m_nHandle); }

    std::vector<RecordedEvent> events;

private:
    int m_nHandle;
};
