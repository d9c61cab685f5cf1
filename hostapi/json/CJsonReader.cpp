// SPDX-License-Identifier: MIT
#include "hostapi/json/CJsonReader.h"

#include <cmath>
#include <limits>

namespace {

// Returns the number still as a double, checked so that the caller's cast is in range. A fraction
// and a number out of range share one message: for a byte (0 to 255), 3.0 passes, while 3.5 and
// 300 both fail with "expected a whole number".
double wholeNumber(const QJsonValue& value, const QString& path, double lowest, double highest)
{
    // fail() does not return, so the code after it can rely on the type; a numeric string such as
    // "5" is refused here too.
    if (!value.isDouble())
        CJsonReader::fail(path, QStringLiteral("expected a number"));
    const double d = value.toDouble();
    if (std::trunc(d) != d || d < lowest || d > highest)
        CJsonReader::fail(path, QStringLiteral("expected a whole number"));
    return d;
}

// Doubles hold whole numbers exactly up to 2^53, which is all a JSON document
// can carry reliably.
const double kExactLimit = 9007199254740992.0;

// Whether value is a whole number in [lowest, highest], set into d.
bool wholeIn(const QJsonValue& value, double lowest, double highest, double& d)
{
    if (!value.isDouble())
        return false;
    // d is set even when the range test then fails, so callers may use it only after a true
    // result.
    d = value.toDouble();
    return std::trunc(d) == d && d >= lowest && d <= highest;
}

} // namespace

QString CJsonReader::join(const QString& path, const QString& key)
{
    // The empty path stands for the top level, where a leading dot would be wrong.
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

QString CJsonReader::index(const QString& path, int i)
{
    return path + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
}

void CJsonReader::fail(const QString& path, const QString& what)
{
    // For example, "a.b" and "expected a number" become "a.b: expected a number". The loaders
    // catch this type by reference and pass the text on.
    throw Error{path + QStringLiteral(": ") + what};
}

int CJsonReader::toInt(const QJsonValue& value, const QString& path)
{
    // A double holds both int limits exactly, so the comparison is exact and the cast cannot
    // overflow.
    return static_cast<int>(wholeNumber(value, path, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

qint64 CJsonReader::toInt64(const QJsonValue& value, const QString& path)
{
    // The range is narrower than qint64: 9007199254740992 is accepted, 9007199254740994 is refused
    // although the type could hold it.
    return static_cast<qint64>(wholeNumber(value, path, -kExactLimit, kExactLimit));
}

unsigned char CJsonReader::toByte(const QJsonValue& value, const QString& path)
{
    return static_cast<unsigned char>(wholeNumber(value, path, 0, 255));
}

double CJsonReader::toDouble(const QJsonValue& value, const QString& path)
{
    // Fractions are welcome here, and there is no range check.
    if (!value.isDouble())
        fail(path, QStringLiteral("expected a number"));
    return value.toDouble();
}

bool CJsonReader::toBool(const QJsonValue& value, const QString& path)
{
    // Only true and false count; the numbers 0 and 1 are refused.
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
    // The type check and its error come from toQString; only the conversion is added.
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

// The read overloads look a key up once and make its path only for a value
// of the wrong type (the path is the error text): a parameter set of many
// fields, read for every stored trade, must not build a string per field.

void CJsonReader::read(const QJsonObject& object, const QString& key, const QString& path, int& out)
{
    const auto it = object.constFind(key);
    // Only a missing key is skipped. A key that is present with null goes on and fails the type
    // check.
    if (it == object.constEnd())
        return;
    const QJsonValue value = it.value();
    double d = 0;
    // When wholeIn refuses the value, toInt repeats the same test and throws, so both must use the
    // same limits. The throw comes before the assignment, so out keeps its old value. The other
    // overloads follow this pattern.
    out = wholeIn(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), d)
        ? static_cast<int>(d)
        : toInt(value, join(path, key));
}

void CJsonReader::read(const QJsonObject& object, const QString& key, const QString& path, qint64& out)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return;
    const QJsonValue value = it.value();
    double d = 0;
    // The limits must match those in toInt64, or a value refused here could still be accepted
    // there.
    out = wholeIn(value, -kExactLimit, kExactLimit, d) ? static_cast<qint64>(d) : toInt64(value, join(path, key));
}

void CJsonReader::read(const QJsonObject& object, const QString& key, const QString& path, unsigned char& out)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return;
    const QJsonValue value = it.value();
    double d = 0;
    // The limits 0 and 255 are those of toByte; 256 fails instead of wrapping round to 0.
    out = wholeIn(value, 0, 255, d) ? static_cast<unsigned char>(d) : toByte(value, join(path, key));
}

void CJsonReader::read(const QJsonObject& object, const QString& key, const QString& path, double& out)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return;
    const QJsonValue value = it.value();
    out = value.isDouble() ? value.toDouble() : toDouble(value, join(path, key));
}

void CJsonReader::read(const QJsonObject& object, const QString& key, const QString& path, bool& out)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return;
    const QJsonValue value = it.value();
    out = value.isBool() ? value.toBool() : toBool(value, join(path, key));
}

void CJsonReader::read(const QJsonObject& object, const QString& key, const QString& path, QString& out)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return;
    const QJsonValue value = it.value();
    out = value.isString() ? value.toString() : toQString(value, join(path, key));
}

void CJsonReader::read(const QJsonObject& object, const QString& key, const QString& path, std::string& out)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return;
    const QJsonValue value = it.value();
    // The value is converted to UTF-8 on either branch, but the second one throws before it gets
    // that far.
    out = value.isString() ? value.toString().toStdString() : toStdString(value, join(path, key));
}

QJsonValue CJsonReader::required(const QJsonObject& object, const QString& key, const QString& path)
{
    // Tests presence only: a null value is returned as it is, and the caller's to... function then
    // rejects it.
    if (!object.contains(key))
        fail(join(path, key), QStringLiteral("required"));
    return object.value(key);
}
