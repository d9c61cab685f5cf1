// SPDX-License-Identifier: MIT
#include "hostapi/records/CFromulaExpandData.h"

#include <utility>

CFromulaExpandData::CFromulaExpandData(QString name) : m_strName(std::move(name)) {}
