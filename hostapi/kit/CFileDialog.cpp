// SPDX-License-Identifier: MIT
#include "hostapi/kit/CFileDialog.h"

#include <QFileDialog>

namespace {

CFileDialog::Responder& responder()
{
    static CFileDialog::Responder current;
    return current;
}

} // namespace

QString CFileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                     const QString& filter)
{
    if (responder())
        return responder()(eOpenFile, caption, directory, filter);
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString CFileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                     const QString& filter)
{
    if (responder())
        return responder()(eSaveFile, caption, directory, filter);
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

void CFileDialog::setResponder(Responder answer)
{
    responder() = std::move(answer);
}
