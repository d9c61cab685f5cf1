// A white-list file as a trader keeps it, read as the revolve widget's import
// reads it: the host's file client hands each line to the widget's line rule
// (handleImport). The first byte of the input picks the file's name (a CSV
// file, or any other name, read as tab-separated cells); the rest is the file.
//
// The read ends with exactly one sigReadFinished carrying the read's id, after
// the last line; no line holds a line break; the line rule answers 1 (skipped)
// or 2 (consumed) and skips every line without two fields or without a dot in
// the first one.

#include "FuzzCheck.h"

#include "hostapi/CFileClient.h"
#include "hostapi/CHostProfile.h"
#include "hostapi/CPositionStatics.h"
#include "revolve/CRevolveTradeParamWidget.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The widget with its import steps reachable.
class CImportProbe : public CRevolveTradeParamWidget
{
public:
    using CRevolveTradeParamWidget::handleImport;
};

const char kProfile[] = R"({
  "accounts": [ { "key": "2_10010001", "type": 2 } ],
  "instruments": [ { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "price": 7.52 },
                   { "market": "SZ", "code": "000001", "name": "平安银行", "priceTick": 0.01, "price": 11.2 } ]
})";

// The widget on a stock account, made once for the run.
struct Host
{
    Host()
    {
        fuzzhost::application();
        QString error;
        FUZZ_CHECK(CHostProfile::loadJson(kProfile, &error), error);
        CFileClient::instance()->setSynchronous(true);
        m_pWidget = std::make_unique<CImportProbe>();
        m_pWidget->setAccount("2_10010001");
        for (const char* code : {"600000", "000001"}) {
            boost::shared_ptr<CPositionStatics> position(new CPositionStatics);
            position->m_strExchangeId = code[0] == '6' ? "SH" : "SZ";
            position->m_strInstrumentId = code;
            position->m_nVolume = 1000;
            position->m_nCanUseVolume = 600;
            m_vecPositions.push_back(position);
        }
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CImportProbe> m_pWidget;
    std::vector<boost::shared_ptr<CPositionStatics>> m_vecPositions;
};

Host& host()
{
    static Host made;
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Host& h = host();
    const bool csv = size == 0 || data[0] % 2 == 0;
    const QString name = csv ? QStringLiteral("list.csv") : QStringLiteral("list.xls");
    const QString separator = csv ? QStringLiteral(",") : QStringLiteral("\t");
    const QString path = QDir(h.m_dir.path()).filePath(name);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), path);
        if (size > 1)
            FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data) + 1, static_cast<qint64>(size - 1))
                           == static_cast<qint64>(size - 1),
                       path);
    }

    int finished = 0;
    int finishedId = -1;
    int linesAfterEnd = 0;
    const auto connection = QObject::connect(CFileClient::instance(), &CFileClient::sigReadFinished,
                                             [&](int requestId, bool, QString) {
                                                 ++finished;
                                                 finishedId = requestId;
                                             });
    int requestId = -1;
    const bool started = CFileClient::instance()->readFileByLine(
        requestId, csv ? eFileTypeCsv : eFileTypeExcel, path, [&](const QString& line) {
            if (finished > 0)
                ++linesAfterEnd;
            FUZZ_CHECK(!line.contains(QLatin1Char('\n')), QStringLiteral("a line holds a line break"));
            const int result = h.m_pWidget->handleImport(line, separator, h.m_vecPositions);
            FUZZ_CHECK(result == 1 || result == 2, QString::number(result));
            const QStringList fields = line.split(separator);
            if (fields.size() < 2 || !fields.at(0).contains(QLatin1Char('.')))
                FUZZ_CHECK(result == 1, QStringLiteral("consumed a line without stock and quantity: ") + line);
            return result;
        });
    QObject::disconnect(connection);

    FUZZ_CHECK(started, QStringLiteral("the file client did not find the file"));
    FUZZ_CHECK(finished == 1, QStringLiteral("reads ended ") + QString::number(finished) + QStringLiteral(" times"));
    FUZZ_CHECK(finishedId == requestId, QStringLiteral("the end carries another read's id"));
    FUZZ_CHECK(linesAfterEnd == 0, QStringLiteral("lines arrived after the end of the read"));
    return 0;
}
