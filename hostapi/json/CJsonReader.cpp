#include "hostapi/json/CJsonReader.h"

#include <cmath>
#include <limits>

namespace {

double wholeNumber(const QJsonValue& value, const QString& path, double lowest, double highest)
{
    if (!value.isDouble())
        CJsonReader::fail(path, QStringLiteral("expected a number"));
    const double d = value.toDouble();
    if (std::trunc(d) != d || d < lowest || d > highest)
        CJsonReader::fail(path, QStringLiteral("expected a whole number"));
    return d;
}

} // namespace

QString CJsonReader::join(const QString& path, const QString& key)
{
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

QString CJsonReader::index(const QString& path, int i)
{
    return path + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
}

void CJsonReader::fail(const QString& path, const QString& what)
{
    throw Error{path + QStringLiteral(": ") + what};
}

int CJsonReader::toInt(const QJsonValue& value, const QString& path)
{
    return static_cast<int>(wholeNumber(value, path, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

qint64 CJsonReader::toInt64(const QJsonValue& value, const QString& path)
{
    // Doubles hold whole numbers exactly up to 2^53, which is all a JSON
    // document can carry reliably.
    const double limit = 9007199254740992.0;
    return static_cast<qint64>(wholeNumber(value, path, -limit, limit));
}

unsigned char CJsonReader::toByte(const QJsonValue& value, const QString& path)
{
    return static_cast<unsigned char>(wholeNumber(value, path, 0, 255));
}

double CJsonReader::toDouble(const QJsonValue& value, const QString& path)
{
    if (!value.isDouble())
        fail(path, QStringLiteral("expected a number"));
    return value.toDouble();
}

bool CJsonReader::toBool(const QJsonValue& value, const QString& path)
{
    if (!value.isBool())
        fail(path, QStringLiteral("expected true or false"));
    return value.toBool();
}

QString CJsonReader::toQString(const QJsonValue& value, const QString& path)
{
    if (!value.isString())
        fail(path, QStringLiteral("expected a string"));
    return value.toString();
}

std::string CJsonReader::toStdString(const QJsonValue& value, const QString& path)
{
    return toQString(value, path).toStdString();
}

QJsonObject CJsonReader::toObject(const QJsonValue& value, const QString& path)
{
    if (!value.isObject())
        fail(path, QStringLiteral("expected an object"));
    return value.toObject();
}

QJsonArray CJsonReader::toArray(const QJsonValue& value, const QString& path)
{
    if (!value.isArray())
        fail(path, QStringLiteral("expected an array"));
    return value.toArray();
}

void CJsonReader::read(const QJsonObject& object, const QString& key, const QString& path, int& out)
{
    if (object.contains(key))
        out = toInt(object.value(key), join(path, key));
}

void CJsonReader::read(const QJsonObject& object, const QString& key, const QString& path, qint64& out)
{
    if (object.contains(key))
        out = toInt64(object.value(key), join(path, key));
}

void CJsonReader::read(const QJsonObject& object, const QString& key, const QString& path, unsigned char& out)
{
    if (object.contains(key))
        out = toByte(object.value(key), join(path, key));
}

void CJsonReader::read(const QJsonObject& object, const QString& key, const QString& path, double& out)
{
    if (object.contains(key))
        out = toDouble(object.value(key), join(path, key));
}

void CJsonReader::read(const QJsonObject& object, const QString& key, const QString& path, bool& out)
{
    if (object.contains(key))
        out = toBool(object.value(key), join(path, key));
}

void CJsonReader::read(const QJsonObject& object, const QString& key, const QString& path, QString& out)
{
    if (object.contains(key))
        out = toQString(object.value(key), join(path, key));
}

void CJsonReader::read(const QJsonObject& object, const QString& key, const QString& path, std::string& out)
{
    if (object.contains(key))
        out = toStdString(object.value(key), join(path, key));
}

QJsonValue CJsonReader::required(const QJsonObject& object, const QString& key, const QString& path)
{
    if (!object.contains(key))
        fail(join(path, key), QStringLiteral("required"));
    return object.value(key);
}
