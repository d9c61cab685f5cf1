// SPDX-License-Identifier: MIT
#include "hostapi/kit/CFileDialog.h"

#include "hostapi/kit/CScreenArea.h"

#include <QFileDialog>
#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace {

CFileDialog::Responder& responder()
{
    // A local static is built on first use, so a responder can be set even during static
    // initialisation.
    static CFileDialog::Responder current;
    return current;
}

} // namespace

QFileDialog* CFileDialog::createDialog(EKind kind, QWidget* parent, const QString& caption, const QString& directory,
                                       const QString& filter)
{
    auto* dialog = new QFileDialog(parent, caption, directory, filter);
    dialog->setObjectName(QStringLiteral("kit_file_dialog"));
    // Qt's own dialog, not the desktop's: it is drawn in the kit's style and
    // colours and speaks the language of Qt's translations, as the rest of
    // the program does.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(kind == eSaveFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(kind == eSaveFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->resize(QSize(860, 520).boundedTo(CScreenArea::available(parent).size()));
    // Name, size, type and date side by side, none of them cut: the date
    // column keeps room for a whole date and time, the name takes the rest.
    if (auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setMinimumSectionSize(60);
        const QFontMetrics metrics(tree->font());
        // The model writes dates in the system's way; measure the widest.
        const QDateTime latest(QDate(2027, 12, 28), QTime(23, 58, 58));
        const QLocale system = QLocale::system();
        int dateWidth = 0;
        for (const QString& sample : {system.toString(latest, QLocale::ShortFormat),
                                      system.toString(latest, QStringLiteral("d MMM yyyy HH:mm:ss"))})
            dateWidth = std::max(dateWidth, metrics.horizontalAdvance(sample));
        dateWidth += 24;
        if (header->count() >= 4) {
            header->setSectionResizeMode(0, QHeaderView::Stretch);
            header->resizeSection(1, metrics.horizontalAdvance(QStringLiteral("1023.99 KiB")) + 24);
            header->resizeSection(2, metrics.horizontalAdvance(QStringLiteral("xlsx File")) + 40);
            header->resizeSection(3, dateWidth);
        }
    }
    return dialog;
}

namespace {

QString runDialog(CFileDialog::EKind kind, QWidget* parent, const QString& caption, const QString& directory,
                  const QString& filter)
{
    std::unique_ptr<QFileDialog> dialog(CFileDialog::createDialog(kind, parent, caption, directory, filter));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().front();
}

} // namespace

QString CFileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                     const QString& filter)
{
    if (responder())
        return responder()(eOpenFile, caption, directory, filter);
    return runDialog(eOpenFile, parent, caption, directory, filter);
}

QString CFileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                     const QString& filter)
{
    if (responder())
        return responder()(eSaveFile, caption, directory, filter);
    return runDialog(eSaveFile, parent, caption, directory, filter);
}

void CFileDialog::setResponder(Responder answer)
{
    responder() = std::move(answer);
}
