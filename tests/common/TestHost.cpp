// SPDX-License-Identifier: MIT
#include "common/TestHost.h"

#include "hostapi/profile/CHostProfile.h"
#include "hostapi/services/CHostDirectories.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testhost {

void loadProfile(const QByteArray& json)
{
    QString error;
    if (!CHostProfile::loadJson(json, &error))
        ADD_FAILURE() << "profile did not load: " << error.toStdString();
}

void loadProfileFile(const QString& name)
{
    const QString path = QDir::isAbsolutePath(name) ? name : QDir(QStringLiteral(TEST_PROFILE_DIR)).filePath(name);
    QString error;
    if (!CHostProfile::load(path, &error))
        ADD_FAILURE() << "profile " << path.toStdString() << " did not load: " << error.toStdString();
}

void loadSampleProfile()
{
    loadProfileFile(QStringLiteral("sample.json"));
}

void resetHost()
{
    CHostProfile::reset();
}

QString tempDir()
{
    // The static vector owns each directory until the program exits, when QTemporaryDir deletes
    // it. A local object would remove the folder on return and leave the caller a dead path.
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    dirs.push_back(std::make_unique<QTemporaryDir>());
    return dirs.back()->path();
}

QString tempAppDir()
{
    const QString dir = tempDir();
    CHostDirectories::instance()->setAppDataDir(dir);
    return dir;
}

} // namespace testhost
