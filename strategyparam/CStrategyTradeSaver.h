#pragma once

struct CStrategyTradeControls;

// The strategy panel's save, step by step: the record of the chosen kind (a
// framework trade for a trade framework, a formula strategy trade otherwise)
// is written from the panel's controls and added to (modes other than edit)
// or updated in (edit) the host store of its kind, CTradeFrameworkSource or
// CStrategyTradeManager. An update starts from a copy of the stored record,
// so that what the panel does not show stays as stored. A framework trade is
// matched by name and account key; a stored one keeps its id and UUID, a new
// one gets a random UUID. A formula strategy trade is matched by the id the
// panel carries. Shows no message.
class CStrategyTradeSaver
{
public:
    // `controls` are the panel's, with its table of views.
    explicit CStrategyTradeSaver(CStrategyTradeControls& controls);

    // True when the store took the record; false when the panel holds no
    // valid record, when an entry to update is missing, when an entry to add
    // exists already, or when the store refused it.
    bool save();

private:
    bool saveFramework();
    bool saveStrategy();

    CStrategyTradeControls& m_controls;
};
