#pragma once

// Everything a screen is built with, with the fakes of a test: the bus port records telegrams,
// the page host records what is asked of the window, settings and project live in a temporary
// folder. No socket, no window, no main screen.
#include "app/screencontext.h"
#include "data/datamodulekvx.h"
#include "panel/exchangefields.h"
#include "panel/panelclock.h"
#include "panel/settingsstore.h"
#include "support/fakebusport.h"
#include "support/fakepagehost.h"
#include "support/fakeplatform.h"
#include "touch/iconset.h"

#include <QTemporaryDir>

struct ScreenFixture
{
    QTemporaryDir home;
    FakeBusPort bus;
    SettingsStore settings{home.filePath(QStringLiteral("kvx.ini"))};
    TDataModuleKVX data{home.path()};
    ExchangeFields fields;
    FakePlatform platform;
    IconSet icons;
    FakePageHost pages;
    PanelClock clock;
    ScreenContext context{bus, settings, data, fields, platform.services(), icons, pages, clock};
};
