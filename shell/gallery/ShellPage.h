// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

// One thing the shell can open and photograph: an exported widget or dialog in
// a given state. `create` builds it with data from the loaded profile (the
// shell owns what it returns); `screenshotName` is the PNG's base name, the
// class name for the first view of a class and "<Class>-<variant>" for others.
struct ShellPage {
    QString screenshotName;
    QString title;
    std::function<QWidget*(QWidget* parent)> create;
    // For a grid editor page: the strategy, main code and account the order
    // preview ("预览委托") of the opened editor is computed for.
    QString previewStrategy = QString();
    QString previewCode = QString();
    QString previewAccount = QString();
};

// The pages of each subsystem, in the order the main window lists them.
void addGridPages(std::vector<ShellPage>& pages);
void addRevolvePages(std::vector<ShellPage>& pages);
void addSettingPages(std::vector<ShellPage>& pages);
void addStrategyParamPages(std::vector<ShellPage>& pages);
void addBackTestPages(std::vector<ShellPage>& pages);

// All pages of the shell.
std::vector<ShellPage> allShellPages();

// Chooses the entry `text` in the combo box of that object name below
// `widget`, as a trader would; nothing when there is no such box or entry,
// or `text` is null.
void chooseComboText(QWidget* widget, const char* comboName, const char* text);

// White-list files for the revolve import pages (--import FILE or FOLDER):
// each file gets a page that imports it into the sample's stored revolve
// strategy. Without any, one page imports the host's own sample file.
void setImportFiles(const QStringList& files);
// Whether message boxes and folder openings are answered instead of shown
// (screenshot mode): the answers are printed on standard output.
void setAnswerModalQuestions(bool answer);
