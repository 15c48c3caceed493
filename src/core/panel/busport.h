#pragma once

#include "bus/telegram.h"

#include <QObject>

// The panel's session as a screen sees it: the few operations every screen calls by their names
// (SendData, KeepConAlive, SetConnection, ResetConnection, SendDS, Receiving, SetFonts), and the
// signals through which the handling of received telegrams reaches the screens. A screen is built
// on a BusPort and never on the main screen, so its test runs over FakeBusPort without a socket.
//
// PanelSession implements it for the panel. A screen that does not exist yet simply has nobody
// listening to the signal meant for it.
class BusPort : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusPort)

public:
    explicit BusPort(QObject *parent = nullptr);
    ~BusPort() override;

    // Sends one telegram; restarts the inactivity count first. A telegram that cannot be written
    // (no link) is lost without notice.
    virtual void SendData(Telegram telegram) = 0;
    // Restarts the inactivity count; every user action on every screen calls it.
    virtual void KeepConAlive() = 0;
    // (Re)connects to the gateway; drops the link and shows the disconnected state.
    virtual void SetConnection() = 0;
    virtual void ResetConnection() = 0;
    // Clears the bus monitor, then sends the Data telegram [dsFunct, 0xE0] and the Select
    // telegram [address, 0xD0 + group].
    virtual void SendDS(int dsFunct, int address, int group) = 0;
    // A received telegram is being handled: timers that poll skip their step.
    virtual bool Receiving() const = 0;
    // Refreshes the on/off faces of every project button now (facesChanged); nothing before the
    // start delay has ended.
    virtual void SetFonts() = 0;
    // Whether the state shown for a bus point is confirmed since the link was last lost (faces
    // whose state is not are drawn dimmed). Without a link that says otherwise: always.
    virtual bool isStateConfirmed(int address, int group) const
    {
        Q_UNUSED(address)
        Q_UNUSED(group)
        return true;
    }

Q_SIGNALS:
    // The thermostat screen's display routines: the stored values are to be shown, a
    // heating-state reply arrived.
    void ShowTemp();
    void ProcessAskVW();
    // The RGB screen's read-out is complete.
    void SetResult();
    // The clock screen's read-out is complete.
    void CheckReadOut();
    // The on/off faces of the project buttons are to be redrawn from the state views.
    void facesChanged();
    // The inactivity timeout passed: the sub-screens close (the button screen only when
    // closeButtonScreen, the player screen only when closePlayerScreen).
    void inactivityTimedOut(bool closeButtonScreen, bool closePlayerScreen);
    // The last step of the inactivity timeout: the button screen returns to its home screen.
    void autoNavRequested();
};
