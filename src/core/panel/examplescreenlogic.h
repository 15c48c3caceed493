#pragma once

#include <QString>

class BusPort;
struct ExchangeFields;
struct SettingsRecord;

// The logic of the example page, which shows how a screen is split: this class decides the bytes
// and the texts and is tested without a screen; the page only turns taps into calls and shows
// what it reports. It asks the followed thermostat for its state and reads the answer that the
// session stored in the exchange fields when it says ShowTemp.
class ExampleScreenLogic final
{
public:
    ExampleScreenLogic(BusPort &bus, const ExchangeFields &fields, const SettingsRecord &settings);

    // Counts as activity, then sends [FollowingTSMAD, 0x50 + FollowingTSMGR].
    void askStatus();
    // The last System answer: "Groep 3, adres 12".
    QString answerText() const;

private:
    BusPort &m_bus;
    const ExchangeFields &m_fields;
    const SettingsRecord &m_settings;
};
