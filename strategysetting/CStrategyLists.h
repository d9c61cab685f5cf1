// SPDX-License-Identifier: MIT
#pragma once

class CComboBox;
class CFormulaCatalogDetail;

// The lists of the strategy setting dialog, filled from the host services and
// the user's rights. The item data are what the dialog reads back: the account
// key (text), the trader type, the period value and the strategy kind
// (EStrategyKind or a formula's script type). Combo changes these make reach
// the combo's owner as the kit's change events. The strategy panel fills its
// own lists with the same pieces, by its own rules where they differ.
class CStrategyLists
{
public:
    // What the catalogue walk does at a child while the user configuration is
    // absent: stop the walk of that folder, or pass the child over.
    enum class EMissingConfig { eStop, eSkip };

    // "请选择账号", then every account of the user configuration by its
    // display text from the host.
    static void fillAccounts(CComboBox* combo);
    // Appends the accounts of the user configuration by their display texts
    // from the host; with `infoType` >= 0 only those whose info has that
    // trader type.
    static void addAccounts(CComboBox* combo, int infoType = -1);
    // "请选择账号", then the accounts of trader type `type` by their own
    // display texts.
    static void fillAccountsOfType(CComboBox* combo, int type);
    static void fillAccountTypes(CComboBox* combo);
    // Appends the host's seventeen periods and "扩展分笔" (no clearing first).
    static void addPeriods(CComboBox* combo);
    static void fillTradeModes(CComboBox* combo);
    // The credit trade types of a framework on a credit account (1 to 3).
    static void fillCreditTradeTypes(CComboBox* combo);
    static void fillDirections(CComboBox* combo);

    // Frameworks of the store, local frameworks, system strategies, then the
    // user's own, each block as the user's rights allow.
    static void fillStrategies(CComboBox* combo);
    // The formulas of a catalogue, folders flattened depth first; algorithms
    // denied to the user by name are left out.
    static void addCatalogue(CFormulaCatalogDetail* catalogue, CComboBox* combo,
                             EMissingConfig missing = EMissingConfig::eStop);
    // The store's frameworks by name; with `markLocked` one whose texts hold
    // the user's text is listed as locked (the user may see it, not store it).
    static void addTradeFrameworks(CComboBox* combo, bool markLocked = true);
    // The local frameworks; with `skipListed` only those the combo does not
    // list yet (exact, case-sensitive).
    static void addLocalFrameworks(CComboBox* combo, bool skipListed = true);
};
