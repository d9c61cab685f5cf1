// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/BackTestExport.h"
#include "backtest/CBar.h"

#include <cstddef>
#include <vector>

// A stream of bars in time order that CBackTestRunner reads in chunks.
class BACKTEST_EXPORT IBarSource
{
public:
    virtual ~IBarSource() = default;
    // Writes up to max next bars to bars and returns how many; 0 at the end.
    virtual std::size_t read(CBar* bars, std::size_t max) = 0;
    // How far the stream has come, 0 to 1 (for a progress bar).
    virtual double progress() const = 0;
};

// The bars of a vector the caller keeps alive while the source is read.
class BACKTEST_EXPORT CBarVectorSource : public IBarSource
{
public:
    explicit CBarVectorSource(const std::vector<CBar>& bars);
    std::size_t read(CBar* bars, std::size_t max) override;
    double progress() const override;

private:
    const std::vector<CBar>& m_vecBars;
    std::size_t m_nNext = 0;
};
