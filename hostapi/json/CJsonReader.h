// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <string>

// Typed reading of JSON values for the host's loaders. Every read names the
// key path of the value ("accounts[2].positions[0].canUse") so that a wrong
// value can be reported to whoever wrote the document. A read that does not
// get the type it expects throws CJsonReader::Error; the loaders catch it at
// their entry point and turn it into their error text.
class HOSTAPI_EXPORT CJsonReader
{
public:
    // What a failed read throws: "<path>: <what was expected>".
    struct Error
    {
        QString m_strMessage;
    };

    // "a.b" from ("a", "b"); just "b" at the top level.
    static QString join(const QString& path, const QString& key);
    // "a[3]" from ("a", 3).
    static QString index(const QString& path, int i);
    // Throws Error with "<path>: <what>".
    [[noreturn]] static void fail(const QString& path, const QString& what);

    // A number without fraction that fits an int ("expected a number",
    // "expected a whole number" otherwise).
    static int toInt(const QJsonValue& value, const QString& path);
    static qint64 toInt64(const QJsonValue& value, const QString& path);
    static unsigned char toByte(const QJsonValue& value, const QString& path);
    static double toDouble(const QJsonValue& value, const QString& path);
    static bool toBool(const QJsonValue& value, const QString& path);
    static QString toQString(const QJsonValue& value, const QString& path);
    // The string as UTF-8.
    static std::string toStdString(const QJsonValue& value, const QString& path);
    static QJsonObject toObject(const QJsonValue& value, const QString& path);
    static QJsonArray toArray(const QJsonValue& value, const QString& path);

    // Reads key from object into out when the key is present; an absent key
    // leaves out as it is. The value's path is path + "." + key.
    static void read(const QJsonObject& object, const QString& key, const QString& path, int& out);
    static void read(const QJsonObject& object, const QString& key, const QString& path, qint64& out);
    static void read(const QJsonObject& object, const QString& key, const QString& path, unsigned char& out);
    static void read(const QJsonObject& object, const QString& key, const QString& path, double& out);
    static void read(const QJsonObject& object, const QString& key, const QString& path, bool& out);
    static void read(const QJsonObject& object, const QString& key, const QString& path, QString& out);
    static void read(const QJsonObject& object, const QString& key, const QString& path, std::string& out);

    // The value of a key that must be present ("<path>.<key>: required").
    static QJsonValue required(const QJsonObject& object, const QString& key, const QString& path);
};
