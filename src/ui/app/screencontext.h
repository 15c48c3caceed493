#pragma once

#include "platform/platformservices.h"

class BusPort;
class IconSet;
class PageHost;
class PanelClock;
class SettingsStore;
class TDataModNP;
class TDataModuleKVX;
struct ExchangeFields;

// What every screen is built with. Each screen takes what it needs from here through its
// constructor; none of them reaches the main screen. In the panel the bus port is the session;
// in a screen's test it is FakeBusPort.
struct ScreenContext
{
    BusPort &bus;
    SettingsStore &settings;
    TDataModuleKVX &data;
    ExchangeFields &fields;
    PlatformServices platform;
    const IconSet &icons;
    PageHost &pages;
    // The clock line of the top bars.
    PanelClock &clock;
    // The player tables; the panel's window has them, a screen's test may not.
    TDataModNP *playerData = nullptr;
};
