#pragma once

#include "panel/busport.h"

#include <QList>

// The bus port of a screen's test: every telegram a screen sends is recorded in order, with the
// other calls counted; nothing leaves the process. The test emits the port's signals (ShowTemp,
// facesChanged, ...) itself to play the part of the handling of received telegrams.
class FakeBusPort final : public BusPort
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeBusPort)

public:
    explicit FakeBusPort(QObject *parent = nullptr);
    ~FakeBusPort() override;

    void SendData(Telegram telegram) override;
    void KeepConAlive() override { ++keepAlives; }
    void SetConnection() override { ++setConnections; }
    void ResetConnection() override { ++resetConnections; }
    void SendDS(int dsFunct, int address, int group) override;
    bool Receiving() const override { return receiving; }
    void SetFonts() override;

    // What was sent since the last take, and forgets it.
    QList<Telegram> takeSent();

    QList<Telegram> sent;
    int keepAlives = 0; // SendData counts as activity too, as on the panel
    int setConnections = 0;
    int resetConnections = 0;
    int monitorClears = 0;
    int setFontsCalls = 0;
    bool receiving = false;
};
