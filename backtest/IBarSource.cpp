// SPDX-License-Identifier: MIT
#include "backtest/IBarSource.h"

#include <algorithm>

CBarVectorSource::CBarVectorSource(const std::vector<CBar>& bars)
    : m_vecBars(bars)
{
}

std::size_t CBarVectorSource::read(CBar* bars, std::size_t max)
{
    const std::size_t count = std::min(max, m_vecBars.size() - m_nNext);
    std::copy_n(m_vecBars.begin() + std::ptrdiff_t(m_nNext), count, bars);
    m_nNext += count;
    return count;
}

double CBarVectorSource::progress() const
{
    return m_vecBars.empty() ? 1.0 : double(m_nNext) / double(m_vecBars.size());
}
