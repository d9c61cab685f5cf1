// SPDX-License-Identifier: MIT
#include "hostapi/files/CFormulaParamSetFile.h"

#include "hostapi/files/CFileWriter.h"
#include "hostapi/files/CRegularFile.h"
#include "hostapi/json/CFormulaParamSetJson.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/services/CHostDirectories.h"
#include "hostapi/support/HostLogger.h"
#include "hostapi/support/Utf8Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <log4cxx/logger.h>

using hostkit::u;

QString CFormulaParamSetFile::filePath(const QString& name)
{
    const QString encoded = QString::fromLatin1(name.toUtf8().toHex());
    return QDir(CHostDirectories::instance()->appDataDir())
        .filePath(QStringLiteral("formula_") + encoded + QStringLiteral(".json"));
}

bool CFormulaParamSetFile::save(const CFromulaExpandData& set, QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (set.m_strName.isEmpty())
        return fail(u("参数集没有公式名称"));
    const QString path = filePath(set.m_strName);
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir())
        return fail(u("无法创建目录%1").arg(QDir::toNativeSeparators(dir)));
    // Written whole beside the file and put in its place at the end
    // (CFileWriter): a full disk keeps the set saved before.
    const QByteArray bytes = QJsonDocument(CFormulaParamSetJson::toJson(set)).toJson(QJsonDocument::Indented);
    QString cause;
    if (!CFileWriter::writeFile(path, bytes, &cause))
        return fail(u("写入文件%1失败: %2").arg(QDir::toNativeSeparators(path), cause));
    return true;
}

boost::shared_ptr<CFromulaExpandData> CFormulaParamSetFile::load(const QString& name)
{
    if (name.isEmpty())
        return {};
    const QString path = filePath(name);
    const CRegularFile file(path, kMaxFileSize);
    if (file.result() == CRegularFile::eMissing)
        return {};
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.bytes(), &parseError);
    QString error;
    boost::shared_ptr<CFromulaExpandData> data(new CFromulaExpandData(name));
    if (!file.isRead()) {
        error = QStringLiteral("cannot be read (") + file.cause() + QLatin1Char(')');
    } else if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        error = QStringLiteral("not a JSON object");
    } else if (CFormulaParamSetJson::readJson(doc.object(), QString(), *data, &error) && data->m_strName == name) {
        return data;
    } else if (error.isEmpty()) {
        error = QStringLiteral("saved for another formula");
    }
    LOG4CXX_WARN(hostLogger(), "ignoring saved parameter set " << path.toStdString() << ": "
                                                               << error.toStdString());
    return {};
}

// The record's file operations, declared in its header (hostapi/records/).

bool CFromulaExpandData::saveFile(QString* error) const
{
    return CFormulaParamSetFile::save(*this, error);
}

boost::shared_ptr<CFromulaExpandData> CFromulaExpandData::loadFile(const QString& name)
{
    return CFormulaParamSetFile::load(name);
}

QString CFromulaExpandData::filePath(const QString& name)
{
    return CFormulaParamSetFile::filePath(name);
}
