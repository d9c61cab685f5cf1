// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QPushButton>
#include <QString>

#include <vector>

class QMenu;

// The kit's drop-down button: it shows its current entry with an arrow; a
// click opens the list of entries. Picking an entry makes it current and
// delivers event 5 to the button's owner with id = the entry's id, value =
// its index and text = its text (also when it was current already).
// setCurrentEntry from code is silent.
class HOSTAPI_EXPORT CComboPushButton : public QPushButton
{
    Q_OBJECT

public:
    // `imageKey` is the button face; the kit values: text inset, width of the
    // arrow part, corner radius and font size of the host's face (the
    // stand-in takes the font from the theme), `checkable` for a toggling face.
    CComboPushButton(int id, const QString& imageKey, int textInset, int arrowWidth, int corner, int fontSize,
                     bool checkable, QWidget* parent = nullptr);
    ~CComboPushButton() override;

    int controlId() const { return m_nId; }

    // Appends an entry; `current` makes it the current entry, a disabled one
    // shows greyed in the list.
    void addEntry(int id, const QString& text, bool current, bool enabled);
    int entryCount() const { return static_cast<int>(m_vecEntries.size()); }
    QString entryText(int index) const;
    int entryId(int index) const;

    // Makes the entry with this id current without delivering; unknown ids
    // change nothing.
    void setCurrentEntry(int id);
    // Index of the current entry; -1 before any entry is current.
    int currentIndex() const { return m_nCurrent; }
    int currentEntryId() const;

    // Picks an entry as the user does from the list: makes it current and
    // delivers event 5. Disabled and unknown entries are ignored.
    void chooseEntry(int id);

    // The list that a click opens (built on each click).
    QMenu* entryMenu() const { return m_pMenu; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry {
        int id;
        QString text;
        bool enabled;
    };

    void openMenu();
    int indexOf(int id) const;

    int m_nId;
    int m_nTextInset;
    int m_nArrowWidth;
    int m_nCurrent = -1;
    std::vector<Entry> m_vecEntries;
    QMenu* m_pMenu;
};
