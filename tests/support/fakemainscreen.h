#pragma once

#include "app/mainscreenoperations.h"
#include "support/fakebusport.h"

#include <QString>
#include <QStringList>

// The main screen as the settings screen and the access code see it: it records what they ask,
// in order, with the bus port's connection count at each call (to see the link come back last).
class FakeMainScreen final : public MainScreenOperations
{
public:
    explicit FakeMainScreen(FakeBusPort &bus) : m_bus(bus) {}

    void OpenProject() override { record(QStringLiteral("OpenProject")); }
    void AdjustSettings() override { record(QStringLiteral("AdjustSettings")); }
    void LoadSpeedButtons() override { record(QStringLiteral("LoadSpeedButtons")); }
    void SetFonts() override { record(QStringLiteral("SetFonts")); }
    bool updateIconShown() const override { return updateIcon; }
    void setPictureStretched(bool stretched) override
    {
        record(stretched ? QStringLiteral("stretched") : QStringLiteral("own size"));
    }
    void DoTheClose() override { record(QStringLiteral("DoTheClose")); }
    void ShowSettingsForm() override { record(QStringLiteral("ShowSettingsForm")); }
    AccessCodeEntry::Action accessCodeAction() const override { return pending; }
    void forgetAccessCodeAction() override { pending = AccessCodeEntry::Action::None; }

    // "name" or, once the link has been set up again, "name (connected)".
    QStringList calls;
    bool updateIcon = false;
    AccessCodeEntry::Action pending = AccessCodeEntry::Action::None;

private:
    void record(const QString &name)
    {
        calls << (m_bus.setConnections > 0 ? name + QStringLiteral(" (connected)") : name);
    }

    FakeBusPort &m_bus;
};
