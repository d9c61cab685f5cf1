// SPDX-License-Identifier: MIT
// Opens one of the module's exported widgets on the offscreen platform with
// host data loaded through the host stand-in, moves a parameter set through it
// and exits 0; any step that fails prints what and exits 1.
#include "gridparam/CGridTradeParamWidget.h"
#include "hostapi/kit/tables/CMultiParamsTable.h"
#include "hostapi/profile/CHostProfile.h"
#include "hostapi/records/CFromulaExpandData.h"

#include <QApplication>
#include <QImage>
#include <QTextStream>

#include <boost/make_shared.hpp>

namespace {

// Returns the exit code, so a failing step can report and leave main in one statement. Messages go
// to stderr, which keeps stdout for the success line.
int fail(const QString& what)
{
    QTextStream(stderr) << "strategytrade_consumer: " << what << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // This has to come before QApplication, which picks its platform plugin while it is
    // constructed. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QString error;
    const QByteArray profile = R"({ "instruments": [ { "market": "SH", "code": "510300", "name": "沪深300ETF",
                                                        "priceTick": 0.001, "price": 3.912 } ] })";
    if (!CHostProfile::loadJson(profile, &error))
        return fail("profile: " + error);

    CGridTradeParamWidget widget;
    widget.adjustFormulaType(QStringLiteral("网格策略"));
    // The code joins the market "SH" and the code "510300" of the instrument in the profile above;
    // the two must be changed together.
    widget.setPriceType(QStringLiteral("SH510300"));
    widget.show();
    QApplication::processEvents();
    if (!widget.findChild<CMultiParamsTable*>(QStringLiteral("m_pBaseTable")))
        return fail("no base table");
    if (widget.grab().toImage().isNull())
        return fail("the widget does not render");

    auto in = boost::make_shared<CFromulaExpandData>();
    // 0.012 is twelve of the instrument's 0.001 price ticks.
    in->m_dBaseSpread = 0.012;
    in->m_nBuyOrderCount = 3;
    widget.setParam(in);
    // The values are read into a second object, so they cannot simply be what was left in the
    // input.
    auto out = boost::make_shared<CFromulaExpandData>();
    widget.getParam(out);
    // The count must match exactly; the spread is a double and may be off by 1e-9, far less than
    // one tick.
    if (out->m_nBuyOrderCount != 3 || qAbs(out->m_dBaseSpread - 0.012) > 1e-9)
        return fail(QString("parameter set came back as %1 / %2").arg(out->m_nBuyOrderCount).arg(out->m_dBaseSpread));

    QTextStream(stdout) << "strategytrade_consumer: CGridTradeParamWidget opened, " << widget.width() << 'x'
                        << widget.height() << '\n';
    return 0;
}
