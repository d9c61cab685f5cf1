// SPDX-License-Identifier: MIT
#pragma once

#include "shell/gallery/ShellPage.h"

#include <QMainWindow>

class CGridParamEditorBase;
class QListWidget;
class QPlainTextEdit;

// The shell's main window: the list of the module's exported classes (each in
// one or more prepared states), a button that opens the chosen one with data
// from the profile, and a log of the events that reach the host.
class CShellWindow : public QMainWindow
{
    Q_OBJECT

public:
    CShellWindow(const QString& profilePath, QWidget* parent = nullptr);
    ~CShellWindow() override;

private:
    void openPage(int index);
    void logEvent(int type, int id, int value, const QString& text);
    // A window holding a grid editor and the button that opens its order preview.
    static QWidget* withOrderPreview(CGridParamEditorBase* editor, const ShellPage& page);

    std::vector<ShellPage> m_vecPages;
    QListWidget* m_pPageList;
    QPlainTextEdit* m_pEventLog;
    int m_nListener;
};
