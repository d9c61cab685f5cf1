-- A strategy trade store as the shell of schema version 2 wrote it: change
-- times, no back-test settings yet. make-trades-v2.sh turns it into
-- trades-v2.db.
PRAGMA journal_mode = WAL;
CREATE TABLE strategy_trades (m_nId INTEGER PRIMARY KEY, m_nScriptType INTEGER, m_strName TEXT, m_strMainCode TEXT, m_nPeriod INTEGER, m_nHiddenA INTEGER, m_nHiddenB INTEGER, m_nHiddenC INTEGER, m_nHiddenD INTEGER, m_strAccountDisplayId TEXT, m_nAccountType INTEGER, m_bAutoRun INTEGER, m_bAutoBalance INTEGER, m_nBalanceTime INTEGER, m_nTradeMode INTEGER, m_nFutureDirection INTEGER, m_nSecurityPoolType INTEGER, m_nModelType INTEGER, m_nLoginDelay INTEGER, m_bCancelOnStop INTEGER, m_strRemark TEXT, m_pParams TEXT, changed_at INTEGER NOT NULL DEFAULT 0);
CREATE TABLE framework_trades (row_id INTEGER PRIMARY KEY, m_nId INTEGER, m_strName TEXT, m_strAccountDisplayId TEXT, m_nAccountType INTEGER, m_strAccountKey TEXT, m_strMainCode TEXT, m_nPeriod INTEGER, m_nHiddenA INTEGER, m_nHiddenB INTEGER, m_nHiddenC INTEGER, m_bAutoBalance INTEGER, m_nBalanceTime INTEGER, m_bAutoRun INTEGER, m_bStopOnDaySwitch INTEGER, m_bLossStop INTEGER, m_bBalanceOnLossStop INTEGER, m_dLossLimit REAL, m_nHiddenD INTEGER, m_bForbidWhiteList INTEGER, m_nCreditTradeType INTEGER, m_bRevolveOption INTEGER, m_bUseWhiteList INTEGER, m_strUuid TEXT, changed_at INTEGER NOT NULL DEFAULT 0, UNIQUE (m_strName, m_strAccountKey));
CREATE TABLE framework_stocks (trade_row INTEGER NOT NULL, list INTEGER NOT NULL, position INTEGER NOT NULL, m_strExchangeId TEXT, m_strInstrumentId TEXT, m_nStrategyVolume INTEGER, m_nStockStop INTEGER, account_key TEXT, account_type INTEGER, account_display TEXT, PRIMARY KEY (trade_row, list, position));
INSERT INTO strategy_trades VALUES (3, 1, '网格策略', 'SH600000', 86400, 7, 9223372036854775807, -9223372036854775808, 11, '10010001', 2, 1, 1, 1445, 0, 0, 48, 5, 10, 0, '浦发"网格"', '{"m_strName":"网格策略","m_strAccount":"10010001","m_dGridSpacing":0.05,"m_vecParams":[{"name":"N","value":20,"min":1,"max":250,"step":1,"desc":"均线周期"}]}', 1766520000000);
INSERT INTO strategy_trades VALUES (4, 1, '双均线策略', 'SZ000001', 300, 0, 0, 0, 0, '10010001', 2, 0, 0, -1, 0, 0, 48, 3, 0, 1, '', NULL, 1766530000000);
INSERT INTO framework_trades VALUES (1, 1, '日内回转', '10010001', 2, '2_10010001', 'SH000300', 60, 0, 0, 0, 1, 1450, 1, 0, 1, 1, 20000.0, 9007199254740993, 0, 0, 0, 0, 'a3f0c2de-1b4a-4c8e-9f21-6d7e8b9a0c1d', 1766540000000);
INSERT INTO framework_stocks VALUES (1, 0, 0, 'SH', '600000', 1099511627776, 1, '2_10010001', 2, '10010001');
INSERT INTO framework_stocks VALUES (1, 0, 1, 'SZ', '000001', 300, 0, '2_10010001', 2, '10010001');
INSERT INTO framework_stocks VALUES (1, 1, 0, 'SH', '601318', 200, 1, NULL, NULL, NULL);
PRAGMA user_version = 2;
