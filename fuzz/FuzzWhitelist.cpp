// SPDX-License-Identifier: MIT
// A white-list file as a trader keeps it, imported by the revolve widget
// (startImport) through the host's file client. The first byte of the input
// picks the file's name (even: list.csv, read with commas; odd: list.xls,
// read as tab-separated cells); the rest is the file.
//
// The read ends with exactly one sigReadFinished and no line after it. When
// it ends well, the account's white list holds one record per line that has
// two fields and a dot in the first, names a stock the host knows and has no
// negative quantity, in file order: the market as written after the dot, the
// code made six characters long, the quantity cut to a whole number (0 for no
// number; checked for stocks listed once, see below); and the error report
// holds one line per record that the positions do not cover and one per line
// of a negative quantity. A file of no such line leaves the list the account
// had; so does a read that fails, which writes no report either.

#include "fuzz/FuzzCheck.h"

#include "hostapi/files/CFileClient.h"
#include "hostapi/kit/CDesktopServices.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/profile/CHostProfile.h"
#include "hostapi/records/CFrameWorkInstrumentWhiteList.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CHostDirectories.h"
#include "revolve/CRevolvePositionFeed.h"
#include "revolve/CRevolveTradeParamWidget.h"
#include "revolve/CWhiteListImport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The widget with its import reachable.
class CImportProbe : public CRevolveTradeParamWidget
{
public:
    using CRevolveTradeParamWidget::startImport;
};

const char kAccount[] = "2_10010001";

// A stock account holding 600 usable SH600000 and none of SZ000001; both
// instruments are known, so a line of either that its position does not cover
// gives an error line.
const char kProfile[] = R"({
  "accounts": [ { "key": "2_10010001", "type": 2,
                  "positions": [ { "market": "SH", "code": "600000", "volume": 1000, "canUse": 600, "enable": 600 },
                                 { "market": "SZ", "code": "000001", "volume": 500, "canUse": 0, "enable": 0 } ] } ],
  "instruments": [ { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "price": 7.52 },
                   { "market": "SZ", "code": "000001", "name": "平安银行", "priceTick": 0.01, "price": 11.2 } ]
})";

struct Host
{
    Host()
    {
        fuzzhost::application();
        QString error;
        FUZZ_CHECK(CHostProfile::loadJson(kProfile, &error), error);
        CHostDirectories::instance()->setAppDataDir(m_appData.path());
        CFileClient::instance()->setSynchronous(true);
        // Every question is answered "Cancel", and nothing is opened.
        CMessageBox::setResponder([](const QString&, const QString&, QMessageBox::StandardButtons) {
            return QMessageBox::Cancel;
        });
        CDesktopServices::setResponder([](const QUrl&) { return true; });
        m_pWidget = std::make_unique<CImportProbe>();
        m_pWidget->setAccount(kAccount);
    }

    QTemporaryDir m_files;
    QTemporaryDir m_appData;
    std::unique_ptr<CImportProbe> m_pWidget;
};

Host& host()
{
    static Host* made = nullptr;
    if (!made) {
        made = new Host;
        fuzzhost::atShutdown([] {
            delete made;
            made = nullptr;
        });
    }
    return *made;
}

// One record as the line rule makes it; m_bVolumeKnown is false for a
// quantity at the ends of the 64-bit range, whose bound is the reader's.
struct Expected
{
    std::string m_strMarket;
    std::string m_strCode;
    long long m_nVolume = 0;
    bool m_bVolumeKnown = true;
};

// What the import makes of a line.
enum ELine { eSkipped, eNegative, eListed };

ELine expectedOf(const QString& line, const QString& separator, Expected& out)
{
    const QStringList fields = line.split(separator);
    if (fields.size() < 2)
        return eSkipped;
    const QStringList stock = fields.at(0).split(QLatin1Char('.'));
    if (stock.size() < 2)
        return eSkipped;
    out.m_strCode = (QStringLiteral("000000") + stock.at(0)).right(6).toStdString();
    out.m_strMarket = stock.at(1).toStdString();
    const bool known = (out.m_strMarket == "SH" && out.m_strCode == "600000")
                       || (out.m_strMarket == "SZ" && out.m_strCode == "000001");
    if (!known)
        return eSkipped; // the host has no such instrument
    bool isNumber = false;
    const double value = fields.at(1).toDouble(&isNumber);
    if (!isNumber || std::isnan(value)) {
        out.m_nVolume = 0;
    } else if (std::fabs(value) < 9.0e18) {
        out.m_nVolume = static_cast<long long>(std::trunc(value));
    } else {
        out.m_bVolumeKnown = false;
    }
    return isNumber && !std::isnan(value) && std::trunc(value) < 0 ? eNegative : eListed;
}

// Whether the account's positions leave the record's line without an error:
// the stock is held with at least the quantity usable.
bool covered(const Expected& record)
{
    if (!record.m_bVolumeKnown)
        return true; // not predicted: see the error-line count below
    if (record.m_strMarket == "SH" && record.m_strCode == "600000")
        return record.m_nVolume >= 0 && record.m_nVolume <= 600;
    return record.m_nVolume == 0; // SZ000001, held with none usable
}

std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>> whiteList(CImportProbe& widget)
{
    boost::shared_ptr<TradeInterfaceData> record(new TradeInterfaceData);
    widget.getParam(record);
    return record->m_vecWhiteList;
}

QString describe(const std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>& list)
{
    QStringList items;
    for (const auto& stock : list)
        items << QString::fromStdString(stock ? stock->m_strExchangeId + stock->m_strInstrumentId : "null");
    return items.join(QLatin1Char(' '));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Host& h = host();
    const bool csv = size == 0 || data[0] % 2 == 0;
    const QString separator = csv ? QStringLiteral(",") : QStringLiteral("\t");
    const QString path = QDir(h.m_files.path()).filePath(csv ? QStringLiteral("list.csv") : QStringLiteral("list.xls"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), path);
        if (size > 1)
            FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data) + 1, static_cast<qint64>(size - 1))
                           == static_cast<qint64>(size - 1),
                       path);
    }
    const QString report = QDir(h.m_appData.path()).filePath(QStringLiteral("whitelisterror.csv"));
    QFile::remove(report);

    // The lines the file client hands out, read once more on their own.
    QStringList lines;
    bool readOk = false;
    {
        int requestId = -1;
        int ends = 0;
        const auto connection = QObject::connect(CFileClient::instance(), &CFileClient::sigReadFinished,
                                                 [&](int id, bool ok, QString) {
                                                     ++ends;
                                                     readOk = ok;
                                                     FUZZ_CHECK(id == requestId, QStringLiteral("another read's id"));
                                                 });
        CFileClient::instance()->readFileByLine(requestId, csv ? eFileTypeCsv : eFileTypeExcel, path,
                                                [&](const QString& line) {
                                                    FUZZ_CHECK(ends == 0, QStringLiteral("a line after the end"));
                                                    lines << line;
                                                    return 1;
                                                });
        QObject::disconnect(connection);
        FUZZ_CHECK(ends == 1, QStringLiteral("a read ended ") + QString::number(ends) + QStringLiteral(" times"));
        FUZZ_CHECK(readOk || lines.isEmpty(), QStringLiteral("a failed read handed out lines"));
    }

    const auto before = whiteList(*h.m_pWidget);
    int ends = 0;
    const auto connection = QObject::connect(CFileClient::instance(), &CFileClient::sigReadFinished,
                                             [&](int, bool, QString) { ++ends; });
    std::string file = path.toStdString();
    h.m_pWidget->startImport(file);
    QObject::disconnect(connection);
    FUZZ_CHECK(ends == 1, QStringLiteral("the import's read ended ") + QString::number(ends) + QStringLiteral(" times"));
    const auto after = whiteList(*h.m_pWidget);

    if (!readOk) {
        FUZZ_CHECK(after == before, QStringLiteral("a failed read changed the list: ") + describe(after));
        FUZZ_CHECK(!QFile::exists(report), QStringLiteral("a failed read wrote a report"));
        return 0;
    }

    std::vector<Expected> expected;
    int errorLines = 0;
    bool errorsKnown = true;
    for (const QString& line : lines) {
        Expected record;
        const ELine kind = expectedOf(line, separator, record);
        if (kind == eNegative)
            ++errorLines;
        if (kind != eListed)
            continue;
        expected.push_back(record);
        if (!record.m_bVolumeKnown)
            errorsKnown = false;
        else if (!covered(record))
            ++errorLines;
    }
    // The import itself, line by line without the widget (and without the
    // positions, which only decide the report), makes the same list.
    CWhiteListImport direct(kAccount, CRevolvePositionFeed::lookUpAccount(kAccount), {});
    for (const QString& line : lines) {
        const int result = direct.takeLine(line, separator);
        FUZZ_CHECK(result == 1 || result == 2, QStringLiteral("a line's result %1").arg(result));
    }
    FUZZ_CHECK(direct.list().size() == expected.size(),
               QStringLiteral("the import made %1 records for %2 stock lines").arg(direct.list().size()).arg(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        FUZZ_CHECK(direct.list()[i]->m_strExchangeId == expected[i].m_strMarket
                       && direct.list()[i]->m_strInstrumentId == expected[i].m_strCode,
                   QStringLiteral("the import's record %1").arg(i));
    }
    FUZZ_CHECK(direct.namedLinesText().isEmpty() == direct.namedLines().empty(), QStringLiteral("the named lines"));

    if (expected.empty()) {
        FUZZ_CHECK(after == before, QStringLiteral("a file without list lines changed the list: ") + describe(after));
    } else {
        FUZZ_CHECK(after.size() == expected.size(), QStringLiteral("%1 records for %2 stock lines: %3")
                                                     .arg(after.size())
                                                     .arg(expected.size())
                                                     .arg(describe(after)));
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& stock = after[i];
        const QString where = QStringLiteral("record %1").arg(i);
        FUZZ_CHECK(stock, where);
        FUZZ_CHECK(stock->m_strExchangeId == expected[i].m_strMarket, where + QStringLiteral(" market"));
        FUZZ_CHECK(stock->m_strInstrumentId == expected[i].m_strCode, where + QStringLiteral(" code"));
        // getParam writes the quantity shown for a stock back into its first
        // record, so only a stock listed once keeps the quantity of its line.
        const auto sameStock = [&](const Expected& other) {
            return other.m_strMarket == expected[i].m_strMarket && other.m_strCode == expected[i].m_strCode;
        };
        if (expected[i].m_bVolumeKnown && std::count_if(expected.begin(), expected.end(), sameStock) == 1)
            FUZZ_CHECK(static_cast<long long>(stock->m_nStrategyVolume) == expected[i].m_nVolume,
                       where + QStringLiteral(" quantity %1, expected %2")
                                   .arg(static_cast<long long>(stock->m_nStrategyVolume))
                                   .arg(expected[i].m_nVolume));
    }

    if (errorsKnown) {
        FUZZ_CHECK(QFile::exists(report) == (errorLines > 0),
                   QStringLiteral("%1 error lines, report %2").arg(errorLines).arg(QFile::exists(report)));
        if (errorLines > 0) {
            QFile file(report);
            FUZZ_CHECK(file.open(QIODevice::ReadOnly), report);
            const QList<QByteArray> rows = file.readAll().split('\n');
            const int written = rows.size() - (rows.last().isEmpty() ? 1 : 0);
            FUZZ_CHECK(written == 1 + errorLines,
                       QStringLiteral("report of %1 lines for %2 errors").arg(written).arg(errorLines));
        }
    }
    return 0;
}
