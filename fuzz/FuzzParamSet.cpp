// SPDX-License-Identifier: MIT
// A formula's stored parameter set as the file may hold it (written by an
// older or a newer client, cut off, edited by hand). Reading it through the
// formula service always gives the formula a set of its own name; the stored
// file is left as it was (a set that cannot be read is not overwritten); what
// was read from the file is what the file says; and a set saved through the
// host reads back exactly as it was saved.

#include "fuzz/FuzzCheck.h"

#include "hostapi/profile/CHostProfile.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CHostDirectories.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>

namespace {

const QString kFormula = QStringLiteral("网格策略");

// One application-data directory for the run, and a formula with a default
// parameter list, as the host profile gives them.
void setUpHost()
{
    static const bool done = [] {
        fuzzhost::application();
        static QTemporaryDir dir;
        CHostProfile::reset();
        CHostDirectories::instance()->setAppDataDir(dir.path());
        boost::shared_ptr<CFormulaDetail> formula(new CFormulaDetail);
        formula->m_strName = kFormula;
        CFormulaParam param;
        param.m_strName = QStringLiteral("N");
        param.m_dValue = 20;
        CFormulaOperateManager::instance()->addFormula(formula, {param});
        return true;
    }();
    (void)done;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly), path + QStringLiteral(" cannot be read"));
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setUpHost();
    const QByteArray stored(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QString path = CFromulaExpandData::filePath(kFormula);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), path);
        FUZZ_CHECK(file.write(stored) == stored.size(), path);
    }

    CFormulaOperateManager* manager = CFormulaOperateManager::instance();
    manager->loadFormulaExpandData(kFormula);
    const boost::shared_ptr<CFromulaExpandData> set = manager->getFormulaExpandData(kFormula);
    FUZZ_CHECK(set, QStringLiteral("a known formula has no parameter set"));
    FUZZ_CHECK(set->m_strName == kFormula, set->m_strName);
    FUZZ_CHECK(readAll(path) == stored, QStringLiteral("reading changed the stored file"));

    // A set read from the file holds the file's values: every member the file
    // names has the file's value.
    if (const auto read = CFromulaExpandData::loadFile(kFormula)) {
        const QJsonObject file = QJsonDocument::fromJson(stored).object();
        const QJsonObject json = read->toJson();
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it.key() != QStringLiteral("m_vecParams") && file.contains(it.key()))
                FUZZ_CHECK(file.value(it.key()) == it.value(), it.key());
        }
        FUZZ_CHECK(read->m_vecParams.size()
                       == static_cast<size_t>(file.value(QStringLiteral("m_vecParams")).toArray().size())
                       || !file.contains(QStringLiteral("m_vecParams")),
                   QStringLiteral("m_vecParams"));
    }

    // What the host saves it reads back unchanged.
    const QJsonObject saved = set->toJson();
    QString saveError;
    FUZZ_CHECK(set->saveFile(&saveError), QStringLiteral("saving failed: ") + saveError);
    manager->loadFormulaExpandData(kFormula);
    const boost::shared_ptr<CFromulaExpandData> again = manager->getFormulaExpandData(kFormula);
    FUZZ_CHECK(again && again != set, QStringLiteral("the saved set was not read again"));
    FUZZ_CHECK(again->toJson() == saved,
               QStringLiteral("saved ") + QString::fromUtf8(QJsonDocument(saved).toJson(QJsonDocument::Compact))
                   + QStringLiteral(" read back as ")
                   + QString::fromUtf8(QJsonDocument(again->toJson()).toJson(QJsonDocument::Compact)));
    return 0;
}
