// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <initializer_list>

class CCheckBox;
class CComboBox;
class CLineEdit;
class CSimpleTextWidget;
class CWidgetList;
class QTimeEdit;

// The building blocks of the strategy setting dialog's rows: labels, check
// boxes, combos and time edits at the dialog's sizes, rows of the top list,
// and the 10-pixel gaps that come and go with their rows.
namespace settingrows {

// A label 20 pixels high and `gap` pixels wider than its text, so that the
// control after it does not touch it.
CSimpleTextWidget* makeLabel(const char* text, QWidget* parent, int style = 0, int gap = 6);
// The same label with a Qt object name, for a label the views show and hide.
CSimpleTextWidget* makeNamedLabel(const char* name, const char* text, QWidget* parent, int style = 0, int gap = 6);
// A check box with its Qt object name; `width` > 0 fixes it at width x 20.
CCheckBox* makeCheck(int id, const char* text, QWidget* parent, const char* name, int width = 0);
// A line edit with its Qt object name; the int edit takes whole numbers from
// `minimum` to `maximum` only.
CLineEdit* makeEdit(int id, QWidget* parent, const char* name);
CLineEdit* makeIntEdit(int id, QWidget* parent, const char* name, int minimum, int maximum);
// A combo 170 x 20 with its Qt object name.
CComboBox* makeCombo(int id, QWidget* parent, const char* name);
// A horizontal row without margins; the widget list keeps its fixed controls
// together at the start and leaves the free length at the end.
CWidgetList* makeRow(QWidget* parent, const char* name = nullptr);
// An "HH:mm" edit 60 x 22 standing on 14:45.
QTimeEdit* makeTimeEdit(QWidget* parent, const char* name);

// A 10-pixel gap added to `list`.
QWidget* makeGap(CWidgetList* list);
// Add a row to the top list with its gap before or after it; the gap is shown
// exactly while the row is, so hidden rows leave no empty bands behind.
void addRowAfterGap(CWidgetList* list, CWidgetList* row);
void addRowBeforeGap(CWidgetList* list, CWidgetList* row);

// Adds widgets to a row one after the other, each centred across it.
void addCentered(CWidgetList* row, std::initializer_list<QWidget*> widgets);
// Lays out a row of the dialog's upper part: 20 pixels, the leading widgets,
// the free length, the trailing widgets, 20 pixels.
void addSides(CWidgetList* row, std::initializer_list<QWidget*> leading, std::initializer_list<QWidget*> trailing);

void setAllVisible(std::initializer_list<QWidget*> widgets, bool visible);
void setAllEnabled(std::initializer_list<QWidget*> widgets, bool enabled);

} // namespace settingrows
