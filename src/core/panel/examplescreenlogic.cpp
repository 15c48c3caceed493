/*
 * Sends a status request to the followed thermostat through the bus port, and turns the last
 * System answer held in the exchange fields into a line of text.
 */
#include "panel/examplescreenlogic.h"

#include "panel/busport.h"
#include "panel/exchangefields.h"
#include "panel/settingsrecord.h"

using namespace Qt::StringLiterals;

ExampleScreenLogic::ExampleScreenLogic(BusPort &bus, const ExchangeFields &fields,
                                       const SettingsRecord &settings)
    : m_bus(bus), m_fields(fields), m_settings(settings)
{}

void ExampleScreenLogic::askStatus()
{
    m_bus.KeepConAlive();
    m_bus.SendData(Telegram::status(m_settings.FollowingTSMAD, m_settings.FollowingTSMGR));
}

QString ExampleScreenLogic::answerText() const
{
    // Group comes before address in the text.
    return u"Groep %1, adres %2"_s.arg(m_fields.TSMValGR).arg(m_fields.TSMValAD);
}
