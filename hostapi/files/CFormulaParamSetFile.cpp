#include "hostapi/files/CFormulaParamSetFile.h"

#include "hostapi/json/CFormulaParamSetJson.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/services/CHostDirectories.h"
#include "hostapi/support/HostLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <log4cxx/logger.h>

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
        return fail(QString::fromUtf8("参数集没有公式名称"));
    const QString path = filePath(set.m_strName);
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir())
        return fail(QString::fromUtf8("无法创建目录%1").arg(QDir::toNativeSeparators(dir)));
    // QSaveFile writes a temporary file beside the target and renames it over
    // the target on commit. Every write and the flush are checked first: a
    // short write on a full disk must not be committed, or the old set would be
    // replaced by a truncated one.
    QSaveFile file(path);
    const QString shownPath = QDir::toNativeSeparators(path);
    auto writeFailed = [&]() { return QString::fromUtf8("写入文件%1失败: %2").arg(shownPath, file.errorString()); };
    if (!file.open(QIODevice::WriteOnly))
        return fail(writeFailed());
    const QByteArray bytes = QJsonDocument(CFormulaParamSetJson::toJson(set)).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = writeFailed();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(writeFailed());
    return true;
}

boost::shared_ptr<CFromulaExpandData> CFormulaParamSetFile::load(const QString& name)
{
    if (name.isEmpty())
        return {};
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    QString error;
    boost::shared_ptr<CFromulaExpandData> data(new CFromulaExpandData(name));
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        error = QStringLiteral("not a JSON object");
    } else if (CFormulaParamSetJson::readJson(doc.object(), QString(), *data, &error) && data->m_strName == name) {
        return data;
    } else if (error.isEmpty()) {
        error = QStringLiteral("saved for another formula");
    }
    LOG4CXX_WARN(hostLogger(), "ignoring saved parameter set " << file.fileName().toStdString() << ": "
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
