// SPDX-License-Identifier: MIT
#pragma once

// Why a strategy form's values could not be written into a record
// (CStrategyRecordValues::write).
enum ERecordRefusal {
    eRecordBuilt,
    eNoStrategy,        // the strategy list is empty
    eStrategyNotListed, // the loaded record's strategy is no longer in the list
    eUnknownCode,       // the host does not know the main code
    eLockedFramework,   // a framework the user may see but not store
    eWrongRecordType,   // the chosen strategy makes the other record type
    eNoAccountData,     // the data centre holds nothing for the account
    eNoAccountInfo,     // the account's data has no account info
};
