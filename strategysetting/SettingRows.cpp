// SPDX-License-Identifier: MIT
#include "strategysetting/SettingRows.h"

#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CIntValidator.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/support/Utf8Text.h"

#include <QEvent>
#include <QTime>
#include <QTimeEdit>

namespace {

const int kRowGap = 10;

using hostkit::u;

// Keeps a row's 10-pixel gap in the top list shown exactly while the row is,
// so that rows the view switching hides leave no empty bands behind and each
// editor fits the height its view gives the dialog.
class CRowGapFollower : public QObject
{
public:
    CRowGapFollower(QWidget* row, QWidget* gap)
        : QObject(row)
        , m_pGap(gap)
    {
        row->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent)
            m_pGap->show();
        else if (event->type() == QEvent::HideToParent)
            m_pGap->hide();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_pGap;
};

} // namespace

namespace settingrows {

// A label of the dialog's rows; `gap` pixels more than its text so that the
// control after it does not touch it.
CSimpleTextWidget* makeLabel(const char* text, QWidget* parent, int style, int gap)
{
    auto* label = new CSimpleTextWidget(false, style, u(text), parent);
    label->setFixedSize(label->sizeHint().width() + gap, 20);
    return label;
}

CSimpleTextWidget* makeNamedLabel(const char* name, const char* text, QWidget* parent, int style, int gap)
{
    CSimpleTextWidget* label = makeLabel(text, parent, style, gap);
    label->setObjectName(name);
    return label;
}

CCheckBox* makeCheck(int id, const char* text, QWidget* parent, const char* name, int width)
{
    auto* check = new CCheckBox(id, QString(), u(text), parent);
    check->setObjectName(name);
    if (width > 0)
        check->setFixedSize(width, 20);
    return check;
}

CLineEdit* makeEdit(int id, QWidget* parent, const char* name)
{
    auto* edit = new CLineEdit(id, parent, false);
    edit->setObjectName(name);
    return edit;
}

CLineEdit* makeIntEdit(int id, QWidget* parent, const char* name, int minimum, int maximum)
{
    CLineEdit* edit = makeEdit(id, parent, name);
    edit->setValidator(new CIntValidator(minimum, maximum, edit));
    return edit;
}

CComboBox* makeCombo(int id, QWidget* parent, const char* name)
{
    auto* combo = new CComboBox(id, parent);
    combo->setObjectName(name);
    combo->setFixedSize(170, 20);
    return combo;
}

// A row of the top list; the widget list keeps its fixed controls together at
// the start and leaves the free length at the end.
CWidgetList* makeRow(QWidget* parent, const char* name)
{
    auto* row = new CWidgetList(Qt::Horizontal, parent);
    if (name)
        row->setObjectName(name);
    row->setMargin(0, 0, 0, 0);
    return row;
}

QTimeEdit* makeTimeEdit(QWidget* parent, const char* name)
{
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat("HH:mm");
    edit->setFixedSize(60, 22);
    edit->setFont(CUiResource::instance()->getFont("fnt_default_normal_fix"));
    edit->setTime(QTime(14, 45));
    return edit;
}

QWidget* makeGap(CWidgetList* list)
{
    auto* gap = new QWidget(list);
    gap->setFixedHeight(kRowGap);
    list->addFixedWidget(gap, eAnchorFill);
    return gap;
}

// Adds a row to the top list with its gap before it.
void addRowAfterGap(CWidgetList* list, CWidgetList* row)
{
    QWidget* gap = makeGap(list);
    list->addFixedWidget(row, eAnchorFill);
    new CRowGapFollower(row, gap);
}

// Adds a row to the top list with its gap after it.
void addRowBeforeGap(CWidgetList* list, CWidgetList* row)
{
    list->addFixedWidget(row, eAnchorFill);
    QWidget* gap = makeGap(list);
    new CRowGapFollower(row, gap);
}

void addCentered(CWidgetList* row, std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets)
        row->addFixedWidget(widget, eAnchorCenter);
}

void addSides(CWidgetList* row, std::initializer_list<QWidget*> leading, std::initializer_list<QWidget*> trailing)
{
    row->addFixedSpace(20);
    addCentered(row, leading);
    row->addStretchSpace(1);
    addCentered(row, trailing);
    row->addFixedSpace(20);
}

void setAllVisible(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

void setAllEnabled(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

} // namespace settingrows
