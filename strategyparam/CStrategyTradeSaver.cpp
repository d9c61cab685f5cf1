#include "strategyparam/CStrategyTradeSaver.h"

#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/services/CUserConfig.h"
#include "hostapi/support/KitUtils.h"
#include "strategysetting/CFrameworkRecordMapper.h"
#include "strategysetting/CStrategyRecordMapper.h"
#include "strategysetting/CStrategyTradeControls.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace {

std::string newUuid()
{
    static boost::uuids::random_generator generator;
    return boost::uuids::to_string(generator());
}

} // namespace

CStrategyTradeSaver::CStrategyTradeSaver(CStrategyTradeControls& controls)
    : m_controls(controls)
{
}

bool CStrategyTradeSaver::save()
{
    return m_controls.m_nStrategyKind == eKindFramework ? saveFramework() : saveStrategy();
}

bool CStrategyTradeSaver::saveFramework()
{
    const CStrategyTradeControls& c = m_controls;
    CTradeFrameworkSource* store = CTradeFrameworkSource::instance();
    boost::shared_ptr<CUserConfig> config = getUserConfig();
    const bool saveFlag = !(config && config->hasLocalFileSignalFrameWorkDbfAuth());
    // Stored trades are matched by what the record gets as name and account key.
    const boost::shared_ptr<TradeInterfaceData> stored = store->checkInterface(
        qsToS(c.m_pStrategyCombo->currentText()), qsToS(c.m_pAccountCombo->currentData().toString()));
    QString error;
    if (c.m_eMode == eGridStrategyModeEdit) {
        if (!stored)
            return false;
        // The panel's fields are written over the stored trade: what the panel
        // does not show (credit trade type, white-list switch, ...) stays as
        // stored. The entry keeps the identity it is stored with, its id and
        // its UUID.
        boost::shared_ptr<TradeInterfaceData> record(new TradeInterfaceData(*stored));
        if (CFrameworkRecordMapper(m_controls).write(record) != eRecordBuilt)
            return false;
        record->m_nId = stored->m_nId;
        record->m_strUuid = stored->m_strUuid.empty() ? newUuid() : stored->m_strUuid;
        return store->updateInterface(record, error, saveFlag);
    }
    boost::shared_ptr<TradeInterfaceData> record(new TradeInterfaceData);
    if (CFrameworkRecordMapper(m_controls).write(record) != eRecordBuilt || stored)
        return false;
    record->m_strUuid = newUuid();
    return store->addInterface(record, error, saveFlag);
}

bool CStrategyTradeSaver::saveStrategy()
{
    CStrategyTradeManager* manager = CStrategyTradeManager::instance();
    if (m_controls.m_eMode == eGridStrategyModeEdit) {
        boost::shared_ptr<CTradeStrategyData> stored;
        if (!manager->getStrategy(m_controls.m_carried.m_nRecordId, stored) || !stored)
            return false;
        // As for frameworks: what the panel does not show stays as stored.
        boost::shared_ptr<CTradeStrategyData> record(new CTradeStrategyData(*stored));
        return CStrategyRecordMapper(m_controls).write(record) == eRecordBuilt && manager->updateStrategy(record);
    }
    boost::shared_ptr<CTradeStrategyData> record(new CTradeStrategyData);
    return CStrategyRecordMapper(m_controls).write(record) == eRecordBuilt && manager->addStrategy(record);
}
