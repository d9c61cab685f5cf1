/*
 * Reads a whole file into memory, decodes it and passes its lines to a callback before reporting
 * the end by signal. readFileByLine() hands out the id and either calls runRead() directly or
 * queues it on this object's event loop.
 */
#include "hostapi/CFileClient.h"

#include <QFile>
#include <QMetaObject>
#include <QStringList>
#include <QTextCodec>

namespace {

QString decode(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // One invalid sequence is enough to decode the entire file again as GB18030. Without that
    // codec the UTF-8 result is kept, replacement characters included.
    if (state.invalidChars == 0)
        return utf8;
    if (QTextCodec* gb = QTextCodec::codecForName("GB18030"))
        return gb->toUnicode(bytes);
    return utf8;
}

} // namespace

CFileClient* CFileClient::instance()
{
    // Never destroyed: widgets may still be connected to it at shutdown.
    static CFileClient* client = new CFileClient;
    return client;
}

bool CFileClient::readFileByLine(int& requestId, EFileType type, const QString& path,
                                 boost::function<int(const QString&)> callback)
{
    // Assigned before the read starts, so the caller can already match the signal when a
    // synchronous read emits it.
    requestId = ++m_nLastRequestId;
    const int id = requestId;
    const bool exists = QFile::exists(path);
    if (m_bSynchronous)
        runRead(id, type, path, callback);
    else
        QMetaObject::invokeMethod(
            this, [this, id, type, path, callback]() { runRead(id, type, path, callback); },
            Qt::QueuedConnection);
    return exists;
}

void CFileClient::setSynchronous(bool synchronous)
{
    m_bSynchronous = synchronous;
}

void CFileClient::runRead(int requestId, EFileType type, const QString& path,
                          const boost::function<int(const QString&)>& callback)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        emit sigReadFinished(requestId, false, QStringLiteral("无法打开文件: ") + path);
        return;
    }
    QByteArray bytes = file.readAll();
    // A zero byte near the start marks the file as binary.
    if (type == eFileTypeExcel && bytes.left(4096).contains('\0')) {
        emit sigReadFinished(requestId, false, QStringLiteral("不支持的文件格式: ") + path);
        return;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    QStringList lines = decode(bytes).split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and "", and the last is dropped. An empty file thus yields no
    // lines but still succeeds.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (type == eFileTypeExcel && !line.contains(QLatin1Char('\t')))
            line.replace(QLatin1Char(','), QLatin1Char('\t'));
        // The returned int is ignored, so a callback cannot stop the read.
        if (callback)
            callback(line);
    }
    emit sigReadFinished(requestId, true, QString());
}
